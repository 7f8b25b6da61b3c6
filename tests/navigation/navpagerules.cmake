# The page-text rules (icon links, start-page status texts) and the remaining choices of the
# page-event handlers, as tables.
corvalon_add_test(navigation_page_rules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/navpagerules_test.cpp ${PROJECT_SOURCE_DIR}/src/navigation/navpagerules.cpp
  LIBS corvalon_foundation)
target_include_directories(navigation_page_rules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
