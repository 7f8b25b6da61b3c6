# RTF as other programs write it: tables, footnotes, page margins, font families, and what the
# reader cannot keep.
corvalon_add_test(wordprocessor_wprtfstructure_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wprtfstructure_test.cpp ${CMAKE_CURRENT_LIST_DIR}/rtfshape.h
  LIBS corvalon_mainwindow)
target_include_directories(wordprocessor_wprtfstructure_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
