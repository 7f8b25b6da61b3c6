# Documents from outside in the word processor of the main window: pictures the text names,
# pasted markup, a large RTF read on its thread with Cancel, files past the reader's limit.
corvalon_add_test(wordprocessor_wphostile_window_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wphostile_window_test.cpp ${CMAKE_CURRENT_LIST_DIR}/wpwindowfixture.h
          ${CMAKE_CURRENT_LIST_DIR}/cwpfiles.h ${PROJECT_SOURCE_DIR}/tests/support/openwatch.h
  LIBS corvalon_mainwindow corvalon_webtestenv PkgConfig::LIBZIP)
target_include_directories(wordprocessor_wphostile_window_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
