# The browser's hand-over of downloads: the exclusion list, the single-URL hand-over's address,
# the address a browser's download is fetched from, the file-type lists and the form-post note
# as tables.
corvalon_add_test(downloads_handover_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/handover_test.cpp
  LIBS corvalon_mainwindow)
# The hand-over in a real window: downloads the manager does not take, the exclusion list's
# buttons, the manager's switch.
corvalon_add_test(downloads_handover_window_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/handover_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
# Downloads the browser hands to the download manager, end to end.
corvalon_add_test(downloads_handover_manager_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/handover_manager_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
