# The Newsfeeds page's rows as its lists draw them: ticks, status pictures, selection.
corvalon_add_test(news_newsrows_window_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/newsrows_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
