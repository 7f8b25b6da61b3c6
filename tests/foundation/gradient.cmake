# The gradient fill: its 23 styles, roll, colour balance, reverse and how it fills its parent.
corvalon_add_test(gradient_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gradient_test.cpp
  LIBS corvalon_foundation)
