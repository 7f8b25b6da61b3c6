# Veda Vuzo's word lists: the file, the memos and the scan of a page text, as tables.
corvalon_add_test(navigation_flagwords_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/flagwords_test.cpp ${PROJECT_SOURCE_DIR}/src/navigation/flagwords.cpp
  LIBS corvalon_foundation)
target_include_directories(navigation_flagwords_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
