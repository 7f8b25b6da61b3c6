# The tab model and the tab strip's geometry, without a window.
corvalon_add_test(slots_model_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tabmodel_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tablayout_test.cpp
  LIBS corvalon_mainwindow)
# The tabs of a real main window against the loopback HTTP server.
corvalon_add_test(slots_web_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tabs_web_test.cpp
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
