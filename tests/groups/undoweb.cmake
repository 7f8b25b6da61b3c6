# The undo ring in a real main window against the loopback HTTP server: closed tabs, groups of
# tabs, the menu, the quick-undo spot and clearing.
corvalon_add_test(groups_undo_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/undo_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
