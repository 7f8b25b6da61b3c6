# The tab menu and the new-tab mode menu in a real main window, and cancel loading, against the
# loopback HTTP server.
corvalon_add_test(slots_tabmenus_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tabmenus_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
