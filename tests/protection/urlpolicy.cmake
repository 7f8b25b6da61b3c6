# The URL-action policy as a table; it runs without a window.
corvalon_add_test(urlpolicy_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/urlpolicy_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(urlpolicy_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
