# The helper program as it runs: on Qt Core alone, its prompt shown by a second process that
# loads the widgets module.
corvalon_add_test(sweepwardenprogram_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sweepwardenprogram_test.cpp
  LIBS corvalon_sweepwarden)
target_include_directories(sweepwardenprogram_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
add_dependencies(sweepwardenprogram_test CorvalSweepwarden)
target_compile_definitions(sweepwardenprogram_test PRIVATE
  CORVALON_SWEEPWARDEN_PROGRAM="$<TARGET_FILE:CorvalSweepwarden>"
  CORVALON_PROMPT_MODULE="$<TARGET_FILE:corvalon_module_sweepwardenprompt>")
