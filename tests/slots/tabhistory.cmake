# A tab's back and forward history: the history line and the list moves, without a window.
corvalon_add_test(slots_history_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tabhistory_test.cpp
  LIBS corvalon_mainwindow)
# Back, Forward, Ctrl+click, fallback and the drop-downs in a real main window against the
# loopback HTTP server.
corvalon_add_test(slots_history_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tabhistory_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
