# The browser on the Linux desktop: the desktop entry, MIME package, document types, default
# web browser and registry writer in a private home; then the same through the main window
# (home-page import, the hide's default-browser offer, the session's settings).
corvalon_add_test(mainwindow_desktop_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/desktopintegration_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/desktopenv.h
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_desktop_window_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_desktop_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
          ${PROJECT_SOURCE_DIR}/tests/support/desktopenv.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
# The window's default-browser button and the offer's Yes start the updater of the install folder.
add_dependencies(mainwindow_desktop_window_test CVNUpdater)
target_compile_definitions(mainwindow_desktop_window_test PRIVATE
  CORVALON_UPDATER_PROGRAM="$<TARGET_FILE:CVNUpdater>")
