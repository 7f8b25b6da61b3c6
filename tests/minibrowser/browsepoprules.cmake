# The mini browser window's decisions as tables (plain functions, built on their own).
corvalon_add_test(browsepoprules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/browsepoprules_test.cpp ${PROJECT_SOURCE_DIR}/src/minibrowser/browsepoprules.cpp
  LIBS Qt6::Core)
target_include_directories(browsepoprules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
