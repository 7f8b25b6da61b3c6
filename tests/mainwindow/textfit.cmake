# Every text of the main window, its tools pages, the picture editor and the download manager
# fits its control in the default font, at 1280 x 800 and on a whole 1920 x 1080 screen.
corvalon_add_test(mainwindow_textfit_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_textfit_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
    ${PROJECT_SOURCE_DIR}/tests/support/textfit.h
  LIBS corvalon_mainwindow corvalon_webtestenv
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/screen1920.json")
