# The open, save, print and folder commands in a real main window and engine, against the
# loopback HTTP server; their dialogs answered through the modal seam.
corvalon_add_test(navigation_filecommands_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/filecommands_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
