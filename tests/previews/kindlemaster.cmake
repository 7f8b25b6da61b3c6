# The thumbnail helper's window in the test process: intake, dispatch order, heartbeat and end on
# a driven clock; the picture files; loopback pages captured by the real engine.
corvalon_add_test(previews_kindlemaster_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kindlemaster_test.cpp
  LIBS corvalon_kindlemaster corvalon_httpserver corvalon_webtestenv)
