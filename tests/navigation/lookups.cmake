# The look-up terms of the page's selected text, the double-click menus' items and the rules of
# the page pictures (locked-picture places, the page key, the tiny picture, the offered save
# name), as tables.
corvalon_add_test(navigation_lookups_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lookups_test.cpp
  LIBS corvalon_mainwindow)
# The double-click menus, the look-ups and the picture commands in a real main window and engine,
# against the loopback HTTP server.
corvalon_add_test(navigation_lookups_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lookups_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
