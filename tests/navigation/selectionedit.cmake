# Editing the selection through the page menu: the items' table, and the commands driven through
# the menu's handler in a real main window and engine against the loopback HTTP server (a frame of
# another origin included).
corvalon_add_test(navigation_selectionedit_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/selectionedit_test.cpp ${PROJECT_SOURCE_DIR}/src/navigation/selectionedit.cpp
  LIBS corvalon_foundation corvalon_web)
target_include_directories(navigation_selectionedit_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
corvalon_add_test(navigation_selectionedit_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/selectionedit_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
add_dependencies(navigation_selectionedit_web_test corvalon_ipcpeer)
target_compile_definitions(navigation_selectionedit_web_test PRIVATE CORVALON_IPCPEER="$<TARGET_FILE:corvalon_ipcpeer>")
