# Moving tabs: the position rules of dropping and inserting tabs, without a window.
corvalon_add_test(slots_tabmouse_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tabmouse_test.cpp
  LIBS corvalon_mainwindow)
# Dragging and dropping tabs in a real main window against the loopback HTTP server.
corvalon_add_test(slots_tabmouse_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tabmouse_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
