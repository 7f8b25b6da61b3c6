# The newsfeed reader in a real main window against loopback HTTP and HTTPS servers: preview and
# subscribe from a page's feed button, update, filter, safe previews, launching, the timed batch.
corvalon_add_test(news_newsfeeds_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/newsfeeds_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
target_compile_definitions(news_newsfeeds_web_test PRIVATE CORVALON_TEST_CERT_DIR="${CMAKE_CURRENT_LIST_DIR}")
