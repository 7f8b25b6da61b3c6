# The main window as the shared controls' host, in a real window against the loopback HTTP
# server: its answers from the modules and a tab button's trust menu.
corvalon_add_test(mainwindow_host_web_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_host_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
