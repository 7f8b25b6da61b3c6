# The screen capture tool's helper windows: ants, presets and the capture windows by the mouse.
corvalon_add_test(pictures_capturewindows_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/capturewindows_test.cpp
  LIBS corvalon_mainwindow)
# The capture windows reached from the capture tool in a real window, and the notices of
# click-to-capture over a page picture.
corvalon_add_test(pictures_capturetool_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures_capturetool_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/picturepagetest.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
