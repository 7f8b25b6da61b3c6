# The main window's own frame: its geometry rules as tables, and the frame, window messages and
# activation in a real window against the loopback HTTP server.
corvalon_add_test(mainwindow_framegeometry_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/framegeometry_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_frame_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_frame_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
add_dependencies(mainwindow_frame_web_test corvalon_ipcpeer)
target_compile_definitions(mainwindow_frame_web_test PRIVATE CORVALON_IPCPEER="$<TARGET_FILE:corvalon_ipcpeer>")
