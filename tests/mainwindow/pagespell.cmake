# The page menus' spell check in a real window: a text box corrected through the spelling dialog,
# a cancel, a password box, and the word menu's check of a selection.
corvalon_add_test(mainwindow_pagespell_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pagespell_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
