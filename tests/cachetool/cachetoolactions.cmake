# The cache tool's window over a cache folder written by the test: menu, copies, previews,
# players, automatic refresh and "Open With...".
corvalon_add_test(cachetool_actions_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cachetool_actions_test.cpp
  LIBS corvalon_cachetool)
target_include_directories(cachetool_actions_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
