# The document parse's feeds, the zoom controls and the page menu in a real main window and engine,
# against the loopback HTTP server.
corvalon_add_test(navigation_pagecommands_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pagecommands_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
add_dependencies(navigation_pagecommands_web_test corvalon_ipcpeer)
target_compile_definitions(navigation_pagecommands_web_test PRIVATE CORVALON_IPCPEER="$<TARGET_FILE:corvalon_ipcpeer>"
  CORVALON_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
