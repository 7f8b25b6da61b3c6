# The QuickGroups page's rules over plain values: check tracking, counts text, floating launch
# buttons, enabled buttons and menu items, the selection after deletes.
corvalon_add_test(groups_qgpagerules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/qgpagerules_test.cpp ${PROJECT_SOURCE_DIR}/src/groups/qgpagerules.cpp
  LIBS Qt6::Core)
target_include_directories(groups_qgpagerules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
# The QuickGroup search's match rule.
corvalon_add_test(groups_qgsearch_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/qgsearch_test.cpp ${PROJECT_SOURCE_DIR}/src/groups/qgsearch.cpp
  LIBS Qt6::Core)
target_include_directories(groups_qgsearch_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
