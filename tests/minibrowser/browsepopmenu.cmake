# The main window's page menu raised in a mini browser window, in a real main window with the
# engine and the loopback server: its new-tab items work on the window's own link.
corvalon_add_test(browsepopmenu_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/browsepopmenu_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/browsepopfixture.h
          ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
