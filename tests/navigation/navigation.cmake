# The choices of the navigation entry and the page-event handlers, as tables. They are plain
# functions (on the shared helpers), built here on their own so the tables run without a window.
corvalon_add_test(navigation_decisions_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/navdecisions_test.cpp ${PROJECT_SOURCE_DIR}/src/navigation/navdecisions.cpp
  LIBS corvalon_foundation)
target_include_directories(navigation_decisions_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
