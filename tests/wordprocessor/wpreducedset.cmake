# The word processor's reduced tool bar and the watch on its dialog buttons, driven through the
# main window.
corvalon_add_test(wordprocessor_wpreducedset_window_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wpreducedset_window_test.cpp ${CMAKE_CURRENT_LIST_DIR}/wpwindowfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
target_include_directories(wordprocessor_wpreducedset_window_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
