# The QuickGroups page's new-group, properties and page-editor dialogs in a real main window,
# driven through the page's buttons.
corvalon_add_test(groups_qgedit_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/qgedit_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/qgpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
