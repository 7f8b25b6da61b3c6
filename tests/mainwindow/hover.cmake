# The master timer's hover look-ups in a real window: the plug-in hover over a served page and
# the control panel's zoom buttons under the pointer.
corvalon_add_test(mainwindow_hover_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_hover_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
