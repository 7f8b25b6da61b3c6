# The search box and its engines: requests, escaping, definitions and the search history as
# tables; the box, the shelf, search-all, the selector and the box's width in a real window
# against the loopback server.
corvalon_add_test(favourites_search_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(favourites_search_window_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
