# The window's close: its rules over plain values, and the real window closed by its title bar,
# with a download that keeps it waiting and the pre-started instance it leaves.
corvalon_add_test(mainwindow_shutdown_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shutdown_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_shutdown_window_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_shutdown_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
