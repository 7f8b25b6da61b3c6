# The ad blocker's whitelist rule, its prompt checks and file format as tables; the switch, the
# menu, the whitelist's prompt and buttons in a real window against the loopback server.
corvalon_add_test(protection_adwhitelist_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/adblocker_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(protection_adwhitelist_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
corvalon_add_test(protection_adblocker_window_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/adblocker_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
