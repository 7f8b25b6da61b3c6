# The rules of the utility panels, the hints and the floating forms on plain values, and the
# forms and shared handlers in a real main window.
corvalon_add_test(mainwindow_utilityrules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/utilityrules_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_floatingforms_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_floatingforms_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
