# The cache tool over the real engine's disk cache.
corvalon_add_test(cachetool_web_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cachetool_web_test.cpp
  LIBS corvalon_cachetool corvalon_web corvalon_httpserver corvalon_webtestenv)
target_include_directories(cachetool_web_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
