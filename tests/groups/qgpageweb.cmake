# The QuickGroups page of a real main window against the loopback HTTP server: opened by its
# key, a stored group's pages listed, checked pages and checked groups launched into tabs.
corvalon_add_test(groups_qgpage_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/qgpage_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/qgpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
