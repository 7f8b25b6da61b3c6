# The start-up choice of the session dialogs as plain values: radio buttons and stored modes,
# what closing either dialog writes and launches, the session info and the launch list rows.
corvalon_add_test(groups_sessiondialogs_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sessiondialogs_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(groups_sessiondialogs_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/support)
# The session dialog and the Launch Settings dialog as windows, shown through the scripted
# modal seam.
corvalon_add_test(groups_sessiondialogs_dialog_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sessiondialogs_dialog_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(groups_sessiondialogs_dialog_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/support)
# The session dialogs reached from a real main window (its tabs hold web-browser controls).
corvalon_add_test(groups_sessiondialogs_web_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sessiondialogs_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
