# The window's controls found by name from one walk of the window's tree.
corvalon_add_test(mainwindow_controlindex_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/controlindex_test.cpp
  LIBS corvalon_mainwindow)
