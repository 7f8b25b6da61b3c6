# The ad and script-link heuristics and the harmful-domain list as tables; they run without a
# window.
corvalon_add_test(adheuristics_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/adheuristics_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(adheuristics_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(adheuristics_test PRIVATE CORVALON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
