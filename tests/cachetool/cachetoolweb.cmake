# The cache tool over the real engine's disk cache.
corvalon_add_test(cachetool_web_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cachetool_web_test.cpp
  LIBS corvalon_cachetool corvalon_web corvalon_httpserver corvalon_webtestenv)
target_include_directories(cachetool_web_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)

# Ctrl+Alt+T in a real main window starts the built tool.
corvalon_add_test(cachetool_window_web_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cachetool_window_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
target_include_directories(cachetool_window_web_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
add_dependencies(cachetool_window_web_test CVNCacheMediaTool)
target_compile_definitions(cachetool_window_web_test PRIVATE CORVALON_CACHETOOL_PROGRAM="$<TARGET_FILE:CVNCacheMediaTool>")
