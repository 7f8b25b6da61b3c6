# The window's buttons pressed in a real window and engine, against the loopback HTTP server.
corvalon_add_test(mainwindow_buttons_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_buttons_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)

# The first page of a start, loaded while the first-show ticks still hold painting.
corvalon_add_test(mainwindow_firstpage_web_test LABEL web TIMEOUT 120
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_firstpage_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
