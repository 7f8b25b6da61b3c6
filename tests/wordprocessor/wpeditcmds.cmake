# The word processor's further editing commands: their rules as tables, and the tool bar's
# buttons driven through the main window.
corvalon_add_test(wordprocessor_wpeditrules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wpeditrules_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(wordprocessor_wpeditrules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)

corvalon_add_test(wordprocessor_wpeditcmds_window_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wpeditcmds_window_test.cpp ${CMAKE_CURRENT_LIST_DIR}/wpwindowfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
target_include_directories(wordprocessor_wpeditcmds_window_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
