# The main window: its command line (a table), its creation with the settings shown in and
# written from its controls, its show and deferred start-up driven tick by tick, and the
# hand-over actions.
corvalon_add_test(mainwindow_commandline_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/commandline_test.cpp
  LIBS corvalon_mainwindow)
# The window's tabs hold web-browser controls, so the window tests run with the web engine.
corvalon_add_test(mainwindow_window_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_create_test.cpp ${CMAKE_CURRENT_LIST_DIR}/window_show_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/window_wiring_test.cpp
          ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)

# The built browser started as a user's copy.
corvalon_add_test(mainwindow_e2e_test LABEL e2e TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_e2e_test.cpp
  LIBS corvalon_foundation)
add_dependencies(mainwindow_e2e_test Corvalon corvalonbrowser)
target_compile_definitions(mainwindow_e2e_test PRIVATE CORVALON_PROGRAM="$<TARGET_FILE:Corvalon>"
  CORVALON_BROWSER_LIBRARY="$<TARGET_FILE:corvalonbrowser>"
  CORVALON_DATA_DIR="${PROJECT_SOURCE_DIR}/data")

# The built browser closed as a user closes it, on a virtual X server (Xvfb): nothing of it, its
# helpers and their web engines is left but an intended pre-started browser.
corvalon_add_test(mainwindow_leftovers_e2e_test LABEL e2e TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/leftovers_e2e_test.cpp
  LIBS corvalon_foundation corvalon_httpserver ${CORVALON_XCB_LIBRARY})
target_include_directories(mainwindow_leftovers_e2e_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
add_dependencies(mainwindow_leftovers_e2e_test Corvalon corvalonbrowser CorvalKindlemaster CorvalSweepwarden)
target_compile_definitions(mainwindow_leftovers_e2e_test PRIVATE CORVALON_PROGRAM="$<TARGET_FILE:Corvalon>"
  CORVALON_BROWSER_LIBRARY="$<TARGET_FILE:corvalonbrowser>"
  CORVALON_KINDLEMASTER_PROGRAM="$<TARGET_FILE:CorvalKindlemaster>"
  CORVALON_SWEEPWARDEN_PROGRAM="$<TARGET_FILE:CorvalSweepwarden>"
  CORVALON_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
