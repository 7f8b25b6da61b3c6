# Mouse gestures and moves: bearings, stroke classification and recognition, the skid pads and the
# hover record as plain values; gestures and moves over a page in a real window.
corvalon_add_test(mainwindow_gesturerules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gesturerules_test.cpp ${CMAKE_CURRENT_LIST_DIR}/pagemoverules_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_gestures_web_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_gestures_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
corvalon_add_test(mainwindow_pagemoves_web_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_pagemoves_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
