# Downloads from mini browser windows of a real main window, over the loopback server.
corvalon_add_test(browsepopdownloads_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/browsepopdownloads_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/browsepopfixture.h
          ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
