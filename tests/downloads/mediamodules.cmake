# Qt Multimedia and the mixer loaded as modules in a real main window, and what the window says
# when they are missing.
corvalon_add_test(media_modules_window_test LABEL gui TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_modules_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
    ${PROJECT_SOURCE_DIR}/tests/support/soundserver.h ${PROJECT_SOURCE_DIR}/tests/support/soundwindowfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
