# The document parse's readings of a page (feeds, base address, subscribe prompt) and the zoom and
# text-size steps, as tables.
corvalon_add_test(navigation_pageparse_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pageparse_test.cpp ${PROJECT_SOURCE_DIR}/src/navigation/pageparse.cpp
    ${PROJECT_SOURCE_DIR}/src/navigation/navpagerules.cpp
  LIBS corvalon_foundation)
target_include_directories(navigation_pageparse_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
