# The launcher program loads only what its hand-over uses: Qt Core, never the GUI, network or
# web engine libraries, which only the browser library it hands over to loads.
corvalon_add_test(launcherprogram_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/launcherprogram_test.cpp
  LIBS Qt6::Core)
add_dependencies(launcherprogram_test Corvalon)
target_compile_definitions(launcherprogram_test PRIVATE CORVALON_BROWSER_PROGRAM="$<TARGET_FILE:Corvalon>")
