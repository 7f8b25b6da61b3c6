# The preference pages: their plain-value rules, and every preference control of a real window
# written at once and shown again at the next start, with the pages' dialogs and switches.
corvalon_add_test(mainwindow_preferencepages_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/preferencepages_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_preferences_window_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_preferences_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
