# Link previews in a real main window with the real thumbnail helper program on loopback pages:
# the preview button, the picture after a resting second, a killed helper started again, a link
# that does not parse; a slow stand-in helper that the window does not wait for.
corvalon_add_test(previews_window_linkpreview_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_linkpreview_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
add_dependencies(previews_window_linkpreview_web_test CorvalKindlemaster corvalon_ipcpeer)
target_compile_definitions(previews_window_linkpreview_web_test PRIVATE
  CORVALON_KINDLEMASTER_PATH="$<TARGET_FILE:CorvalKindlemaster>" CORVALON_IPCPEER="$<TARGET_FILE:corvalon_ipcpeer>")
