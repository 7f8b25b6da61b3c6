# The download manager window: its list's rules and the unfinished-downloads file as tables;
# the window itself in a real main window against the loopback server.
corvalon_add_test(downloads_list_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/downloadlist_test.cpp ${CMAKE_CURRENT_LIST_DIR}/inprogresslist_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(downloads_window_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/downloadform_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
