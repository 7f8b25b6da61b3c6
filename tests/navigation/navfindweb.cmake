# Find text and find-and-highlight in a real main window and engine, driven through the search
# box and the keys, against the loopback HTTP server (a frame of another origin included).
corvalon_add_test(navigation_find_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/navfind_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
add_dependencies(navigation_find_web_test corvalon_ipcpeer)
target_compile_definitions(navigation_find_web_test PRIVATE CORVALON_IPCPEER="$<TARGET_FILE:corvalon_ipcpeer>")
