# The address bar in a real window: autocomplete, Enter, Esc, the shortcuts and their dialog.
corvalon_add_test(mainwindow_addressbar_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_addressbar_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
