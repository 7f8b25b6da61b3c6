# Filling a bibliography entry from a page's address, title and text.
corvalon_add_test(wordprocessor_biblioscan_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/biblioscan_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(wordprocessor_biblioscan_test PRIVATE ${PROJECT_SOURCE_DIR}/src)

corvalon_add_test(wordprocessor_biblioscan_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/biblioscan_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
target_include_directories(wordprocessor_biblioscan_web_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
