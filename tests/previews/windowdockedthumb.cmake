# Stored page pictures in a real main window: a rested tab docked or floating, a hovered history
# line, and the strip emptied by the quick cleanup.
corvalon_add_test(previews_window_dockedthumb_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_dockedthumb_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
