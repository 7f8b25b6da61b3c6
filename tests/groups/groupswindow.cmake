# The QuickGroups of a real main window: the list and its audit, the start-up session copy.
corvalon_add_test(groups_window_test LABEL gui TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/groups_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
