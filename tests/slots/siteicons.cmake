# The site-icon fetch's rules over byte strings and host names, its client against canned
# loopback answers, and the icon choice of the tabs, without a window.
corvalon_add_test(slots_siteicons_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/siteicons_test.cpp
  LIBS corvalon_mainwindow)
# Tabs get their site icons in a real main window against the loopback HTTP server.
corvalon_add_test(slots_siteicons_web_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/siteicons_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
