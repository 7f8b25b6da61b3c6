# What the browser library and the programs link: the libraries of the modules only in their modules.
corvalon_add_test(platform_modules_needed_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/modules_needed_test.cpp LIBS Qt6::Core)
target_compile_definitions(platform_modules_needed_test PRIVATE
  "CORVALON_BROWSER_LIBRARY=\"$<TARGET_FILE:corvalonbrowser>\""
  "CORVALON_CACHE_TOOL=\"$<TARGET_FILE:CVNCacheMediaTool>\""
  "CORVALON_MULTIMEDIA_MODULE=\"$<TARGET_FILE:corvalon_module_multimedia>\""
  "CORVALON_MIXER_MODULE=\"$<TARGET_FILE:corvalon_module_mixer>\""
  CORVALON_MODULE_FOLDER="${CORVALON_MODULE_OUTPUT_DIR}")
add_dependencies(platform_modules_needed_test corvalonbrowser CVNCacheMediaTool)
