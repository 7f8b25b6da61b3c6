# Closing tabs: the activation choice and the multi-close walk, without a
# window.
corvalon_add_test(slots_close_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tabclose_test.cpp
  LIBS corvalon_mainwindow)
# Closing tabs in a real main window against the loopback HTTP server (a closed tab's print is
# read back).
find_package(Qt6 REQUIRED COMPONENTS Pdf)
corvalon_add_test(slots_close_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tabclose_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv Qt6::Pdf)
