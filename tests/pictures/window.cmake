# The Picture Tool in a real window: Alt+P, the harvest of a loopback page and a single picture.
corvalon_add_test(pictures_window_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures_window_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/picturepagetest.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
# A page picture's quick effect, lock and unlock through the page's context menu.
corvalon_add_test(pictures_pagefx_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures_pagefx_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/picturepagetest.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
# Click-to-capture on the Picture Tool page: the switch, and a click on a page picture.
corvalon_add_test(pictures_capture_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures_capture_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/picturepagetest.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
# Pictures already shown are stored from the web cache of the user's profile.
corvalon_add_test(pictures_cache_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures_cache_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/picturepagetest.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
