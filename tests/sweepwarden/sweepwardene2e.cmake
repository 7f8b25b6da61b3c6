# The built browser with its cleanup helper: the helper's return and the Antifreeze restart.
corvalon_add_test(sweepwarden_e2e_test LABEL e2e TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sweepwarden_e2e_test.cpp
  LIBS corvalon_platform corvalon_httpserver)
target_include_directories(sweepwarden_e2e_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
add_dependencies(sweepwarden_e2e_test Corvalon corvalonbrowser CorvalSweepwarden)
target_compile_definitions(sweepwarden_e2e_test PRIVATE CORVALON_PROGRAM="$<TARGET_FILE:Corvalon>"
  CORVALON_BROWSER_LIBRARY="$<TARGET_FILE:corvalonbrowser>"
  CORVALON_SWEEPWARDEN_PROGRAM="$<TARGET_FILE:CorvalSweepwarden>"
  CORVALON_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
