# The popup blocker's settings as plain values: hint, captions, entry checks, list lines.
corvalon_add_test(protection_popupsettings_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/popupsettings_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(protection_popupsettings_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
# The popup blocker's menu, levels, allow-1, Pop Catcher warning and list editing in a real window.
corvalon_add_test(protection_popupsettings_window_test LABEL gui TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/popupsettings_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
