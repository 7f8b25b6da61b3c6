# The favourite buttons: their sections, corners, trust, hints, snapping, the trash can and the
# undo records as tables; making, moving, deleting and restoring buttons in a real window.
corvalon_add_test(favourites_favbuttons_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/favbuttons_test.cpp
  LIBS corvalon_mainwindow)
corvalon_add_test(favourites_favbuttons_window_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/favbuttons_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
