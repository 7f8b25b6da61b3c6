# The keyboard shortcut table on plain key events, then the message hook in a real window:
# keys, Ctrl+wheel and middle clicks over a served page, and the shortcuts of the tool pages.
corvalon_add_test(mainwindow_shortcuts_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shortcuttable_test.cpp
  LIBS corvalon_mainwindow)
# The wheel and the buttons over the page: the rules as plain values, then in a real window.
corvalon_add_test(mainwindow_pageclickrules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pageclickrules_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_pageclicks_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_pageclicks_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
corvalon_add_test(mainwindow_messagehook_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_messagehook_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/window_shortcuts_web_test.cpp
          ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
