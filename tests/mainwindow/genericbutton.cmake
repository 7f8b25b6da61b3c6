# The window's shared button handler and its senders, and the search shelf's hide button, in a
# real window over pages of the loopback server.
corvalon_add_test(mainwindow_genericbutton_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_genericbutton_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
