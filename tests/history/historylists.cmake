# The history lists' rules over plain values: the recorded address, the age trim, the address and
# trust of a line, the drop-down's sizes and the history menu built from the chronological list.
corvalon_add_test(history_lists_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/historylists_test.cpp
  LIBS corvalon_mainwindow)
# The drop-down, its popup, the session history and the history menu in a real main window.
corvalon_add_test(history_dropdown_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/historydropdown_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
# The history files read off the window's thread and handed to the list boxes.
corvalon_add_test(history_load_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/historyload_test.cpp
  LIBS corvalon_mainwindow)
