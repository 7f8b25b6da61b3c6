# A page's requests for new windows: the decision as tables (plain functions, built here on their
# own so they run without a window), and the requests of real pages in a real main window.
corvalon_add_test(newwindow_decision_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/newwindow_decision_test.cpp ${PROJECT_SOURCE_DIR}/src/navigation/navnewwindowdecision.cpp
  LIBS Qt6::Core)
target_include_directories(newwindow_decision_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
corvalon_add_test(newwindow_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/newwindow_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
