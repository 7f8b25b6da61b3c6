# The ad blocker's element and request verdicts as tables; they run without a window.
corvalon_add_test(adservice_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/adservice_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(adservice_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
