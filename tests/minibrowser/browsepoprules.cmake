# The mini browser window's decisions as tables (plain functions on the shared helpers, built on
# their own).
corvalon_add_test(browsepoprules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/browsepoprules_test.cpp ${PROJECT_SOURCE_DIR}/src/minibrowser/browsepoprules.cpp
          ${PROJECT_SOURCE_DIR}/src/navigation/navdecisions.cpp ${PROJECT_SOURCE_DIR}/src/downloads/downloadhandover.cpp
  LIBS corvalon_foundation)
target_include_directories(browsepoprules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
