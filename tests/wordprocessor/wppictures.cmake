# The pictures of the word processor's document in a real main window: a double-clicked picture
# edited in the effects editor and put back, and a page's selection taken in without anything in
# it that would load a file.
corvalon_add_test(wordprocessor_wppictures_window_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wppictures_window_test.cpp ${CMAKE_CURRENT_LIST_DIR}/wpwindowfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
target_include_directories(wordprocessor_wppictures_window_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
