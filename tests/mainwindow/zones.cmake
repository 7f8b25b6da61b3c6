# Security zones: the zone rules and the VidoZidire assistant's texts as plain values, then the
# zone icon, its hint and the assistant in a real window, with the site lists of the internet
# options.
corvalon_add_test(mainwindow_zonerules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/zonerules_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(mainwindow_zones_window_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_zones_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
