# The zip, spelling, thesaurus, scanning and PDF libraries in a real window: loaded the first time
# a feature uses them, and each feature's own message when its module is missing.
corvalon_add_test(mainwindow_docmodules_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/docmodules_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
