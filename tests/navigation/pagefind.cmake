# The decisions of find text and find-and-highlight: term splitting, colours, anchors, the
# summary's markup and the continuation of a repeated find, as tables.
corvalon_add_test(navigation_pagefind_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pagefind_test.cpp ${PROJECT_SOURCE_DIR}/src/navigation/pagefind.cpp
  LIBS corvalon_foundation corvalon_web)
target_include_directories(navigation_pagefind_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
