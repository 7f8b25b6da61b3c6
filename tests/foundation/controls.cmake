# The shared window controls: their value models as tables, and the widgets driven by
# offscreen clicks and hovers.
corvalon_add_test(controls_model_test LABEL unit
  SOURCES controls_model_test.cpp
  LIBS corvalon_foundation)
corvalon_add_test(controls_widget_test LABEL gui
  SOURCES controls_widget_test.cpp
  LIBS corvalon_foundation)
