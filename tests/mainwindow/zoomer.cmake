# The magnifier, the display check and the picture properties: their rules as tables and their
# forms, then the three in a real main window.
corvalon_add_test(mainwindow_zoomer_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/zoomer_rules_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_zoomer_window_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/zoomer_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
