# The rows of the properties of a page and of a link, as a table.
corvalon_add_test(navigation_docproperties_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/docproperties_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(navigation_docproperties_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
