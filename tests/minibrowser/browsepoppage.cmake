# What a mini browser window does with a completed page, in a real main window with the engine
# and the loopback server.
corvalon_add_test(browsepoppage_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/browsepoppage_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/browsepopfixture.h
          ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
