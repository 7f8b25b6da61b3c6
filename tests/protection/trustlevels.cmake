# The trust levels: the names' converters, the default level's menu placement and the rules for
# clearing page handlers as plain values; the default level's menu and the feature switches in
# a real window; page handlers cleared or kept by the tab's level in a real window and engine.
corvalon_add_test(protection_trustlevels_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/trustlevels_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(protection_trustlevels_window_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/trustlevels_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
