# The popup blocker's rules over plain values: the focused-element walk through frames and the
# verdict on a page's own dialogs.
corvalon_add_test(protection_popuprules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/popuprules_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(protection_popuprules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
