# Names from outside in the program's forms (a picture's file name from a page, a downloaded
# file's name): shown as written, the pictures markup in them names never read.
corvalon_add_test(mainwindow_outsidenames_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/outsidenames_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/openwatch.h
  LIBS corvalon_mainwindow)
target_include_directories(mainwindow_outsidenames_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
