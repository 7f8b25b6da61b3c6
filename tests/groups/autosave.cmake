# When the session autosave runs (a schedule driven by the test's own times).
corvalon_add_test(groups_autosave_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/autosaveschedule_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(groups_autosave_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
