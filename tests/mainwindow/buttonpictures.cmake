# The image buttons' pictures: the derived looks and the scaled painting of a button, the
# picture table; then the pictures of a created window (the window needs the web engine).
corvalon_add_test(mainwindow_buttonpictures_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/buttonpictures_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_buttonpictures_window_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/buttonpictures_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
