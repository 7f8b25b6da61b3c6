# Filing into QuickGroups from a real window: the icon choosers of groups and pages, links of the
# page menu, favourite buttons through "Convert...", and the search setting kept at once.
corvalon_add_test(groups_qgfiling_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/qgfiling_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/qgpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
