# The visual history strip in a real main window with the real thumbnail helper program.
corvalon_add_test(previews_window_vishistory_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_vishistory_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
add_dependencies(previews_window_vishistory_web_test CorvalKindlemaster)
target_compile_definitions(previews_window_vishistory_web_test PRIVATE
  CORVALON_KINDLEMASTER_PATH="$<TARGET_FILE:CorvalKindlemaster>")
