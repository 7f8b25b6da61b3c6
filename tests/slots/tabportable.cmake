# The floating tab-button panel in a real main window against the loopback HTTP server: its place
# on the active tab at several window widths and its buttons' presses and releases.
corvalon_add_test(slots_tabportable_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tabportable_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
# Narrow tabs in a real main window with 13 tabs against the loopback HTTP server: a click
# switches, the captions and the tab's hint.
corvalon_add_test(slots_narrowtabs_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/narrowtabs_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
