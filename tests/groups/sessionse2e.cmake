# The built browser killed while it autosaves the layers' sessions, then started again.
# Alone: on a loaded machine a recovered tab's late blank page can reach the autosave first.
corvalon_add_test(groups_sessions_e2e_test LABEL e2e SERIAL TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sessions_e2e_test.cpp
  LIBS corvalon_mainwindow corvalon_httpserver)
target_include_directories(groups_sessions_e2e_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
add_dependencies(groups_sessions_e2e_test Corvalon corvalonbrowser)
target_compile_definitions(groups_sessions_e2e_test PRIVATE CORVALON_PROGRAM="$<TARGET_FILE:Corvalon>"
  CORVALON_BROWSER_LIBRARY="$<TARGET_FILE:corvalonbrowser>"
  CORVALON_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
