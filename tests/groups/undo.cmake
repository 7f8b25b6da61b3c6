# The undo ring (ndo.ini, the pending queue of closed tabs, the menu as data, clearing) and the
# six restorers over a fake window, without a window.
corvalon_add_test(groups_undoring_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/undoring_test.cpp ${CMAKE_CURRENT_LIST_DIR}/undorestore_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(groups_undoring_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
