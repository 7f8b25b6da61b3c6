# The ad blocker on a real page of the loopback server: requests refused before they load and
# elements removed from the page and its frames, counted on the tab.
corvalon_add_test(adpasses_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/adpasses_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
