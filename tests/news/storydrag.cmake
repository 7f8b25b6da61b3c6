# Headlines dragged out of the Newsfeeds page onto a tab's page glyph or the add-tab panel, in a
# real main window against a loopback server.
corvalon_add_test(news_storydrag_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/storydrag_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
