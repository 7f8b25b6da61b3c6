# The permanent popup lists (line format, URL and domain look-ups, reading the list files) and
# the wording test of page message boxes, as plain values.
corvalon_add_test(protection_popuplists_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/popuplists_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(protection_popuplists_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
# The lists loaded and answering in a real window; the wording question through the message box.
corvalon_add_test(protection_popuplists_window_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/popuplists_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
