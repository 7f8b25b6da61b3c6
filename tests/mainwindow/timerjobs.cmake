# The master timer's tick in a real main window: its jobs reach the operations of the window's
# modules.
corvalon_add_test(mainwindow_timerjobs_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/timer_jobs_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
