# The Media Link Downloader's wait cursor when the tab goes before its page answered.
corvalon_add_test(medialinkscursor_web_test LABEL web TIMEOUT 120
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/medialinkscursor_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
