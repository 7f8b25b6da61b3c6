# The readers of files that come from outside, and of the program's lists in folders anything
# may be put in: one table over a named pipe, a link to a device and a file over the limit.
corvalon_add_test(mainwindow_outsidefiles_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/outsidefiles_test.cpp
  LIBS corvalon_mainwindow)
