# The title bar's look: its colour arithmetic, values and presets as plain values, and the look
# in a real window (presets, style, animation, nickname, eyedropper, active and inactive).
corvalon_add_test(mainwindow_titlebarlook_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/titlebarlook_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_titlebar_window_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_titlebar_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
