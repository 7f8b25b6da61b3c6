# The media-launch decision over a fake store, and in a real window over the loopback server.
corvalon_add_test(medialaunch_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/medialaunch_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(medialaunch_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
corvalon_add_test(medialaunch_web_test LABEL web TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/medialaunch_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
    ${PROJECT_SOURCE_DIR}/tests/support/fakemediaplayer.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
