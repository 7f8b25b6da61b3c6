# The popup blocker in a real window and engine: a page's own boxes and windows without and with
# a click of the user, and the permanent popup list.
corvalon_add_test(protection_popup_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/popup_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
target_include_directories(protection_popup_web_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
