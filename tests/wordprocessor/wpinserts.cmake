# The word processor's inserting buttons and pictures dragged into it from the page, in the main
# window over pages of a loopback server.
corvalon_add_test(wordprocessor_wpinserts_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wpinserts_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
target_include_directories(wordprocessor_wpinserts_web_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
