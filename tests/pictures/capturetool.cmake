# The screen capture tool's helper windows: ants, presets and the capture windows by the mouse.
corvalon_add_test(pictures_capturewindows_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/capturewindows_test.cpp
  LIBS corvalon_mainwindow)
# The capture windows reached from the capture tool in a real window, and the notices of
# click-to-capture over a page picture.
corvalon_add_test(pictures_capturetool_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures_capturetool_web_test.cpp ${CMAKE_CURRENT_LIST_DIR}/picturepagetest.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
# The capture tool on a real X server of its own (xvfb-run), where the desktop's picture holds
# whatever windows show: one test program, run whole under the server.
add_executable(pictures_capturescreen_x11_test ${CMAKE_CURRENT_LIST_DIR}/capturescreen_x11_test.cpp)
target_link_libraries(pictures_capturescreen_x11_test PRIVATE corvalon_testmain GTest::gmock corvalon_mainwindow)
if(NOT CORVALON_TEST_DEBUGINFO)
  target_link_options(pictures_capturescreen_x11_test PRIVATE -Wl,--strip-debug)
endif()
add_test(NAME pictures_capturescreen_x11_test
  COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:pictures_capturescreen_x11_test>)
set_tests_properties(pictures_capturescreen_x11_test PROPERTIES LABELS e2e TIMEOUT 120
  ENVIRONMENT QT_QPA_PLATFORM=xcb)
# The same under a window manager, which may hold windows to the screen.
add_test(NAME pictures_capturescreen_x11_openbox_test
  COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" sh -c
    "openbox --sm-disable >/dev/null 2>&1 & sleep 1; exec \"$0\"" $<TARGET_FILE:pictures_capturescreen_x11_test>)
set_tests_properties(pictures_capturescreen_x11_openbox_test PROPERTIES LABELS e2e TIMEOUT 120
  ENVIRONMENT QT_QPA_PLATFORM=xcb)
