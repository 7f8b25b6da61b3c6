# The clickless scroller's zones, the skid pads, the screen-mode cycle and the navigator pad's
# place as tables; then the F11 cycle and the navigator pad in a real main window.
corvalon_add_test(mainwindow_scroller_rules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scroller_rules_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_scroller_window_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scroller_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
