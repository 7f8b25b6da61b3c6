# The page's context menu in a real window, opened by real right clicks on pages of the loopback
# server, and its link and page commands.
corvalon_add_test(mainwindow_ctxmenu_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_ctxmenu_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
