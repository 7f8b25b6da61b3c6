# The page menu's " Properties" (of the page, a frame, a link, and a picture's link) and " Paste into
# CorvalWP" in a real window over pages of the loopback server.
corvalon_add_test(mainwindow_ctxmenuprops_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_ctxmenuprops_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
