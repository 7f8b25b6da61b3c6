# The word processor's page laid out in a window of normal size.
corvalon_add_test(wordprocessor_wplayout_window_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wplayout_window_test.cpp ${CMAKE_CURRENT_LIST_DIR}/wpwindowfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
target_include_directories(wordprocessor_wplayout_window_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
