# The mixer's arithmetic and its controls over a fake mixer, and the CD trays over a fake drive.
corvalon_add_test(mixer_rules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mixer_rules_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(mixer_rules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
# The volume slider, mute and balance of a real main window over the test's own sound server.
corvalon_add_test(mixer_window_test LABEL gui TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mixer_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
    ${PROJECT_SOURCE_DIR}/tests/support/soundserver.h ${PROJECT_SOURCE_DIR}/tests/support/soundwindowfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
