# The main window's layout: the plain-value geometry as tables, and the real window laid out at
# many widths in each control-panel mode, its panel stack, splitter and tools area.
corvalon_add_test(mainwindow_layout_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_layout_window_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
