# Rich text from outside: the document that reads no file its markup names, the nesting limit,
# the editor's paste and the tool tips of outside text.
corvalon_add_test(platform_outsidetext_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/outsidetext_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/openwatch.h
  LIBS corvalon_platform)
target_include_directories(platform_outsidetext_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
