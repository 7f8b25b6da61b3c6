# Drops and links in the word processor's editor, with pages of a loopback server in the tabs.
corvalon_add_test(wordprocessor_wpeditor_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wpeditor_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
target_include_directories(wordprocessor_wpeditor_web_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
