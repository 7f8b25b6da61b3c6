# browsepop_bench: prints how long a click takes to bring up a loaded page in a mini browser
# window, beside the same page opened in a new tab and in a bare Qt WebEngine window (not a test:
# it is built with the tests but not run by ctest, and never fails on a figure).
#   build/tests/minibrowser/browsepop_bench [--gtest_filter=...]   (BENCH_RUNS=7 by default)
add_executable(browsepop_bench ${CMAKE_CURRENT_LIST_DIR}/browsepop_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/browsepopfixture.h
  ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h)
target_link_libraries(browsepop_bench PRIVATE corvalon_testmain GTest::gmock corvalon_mainwindow corvalon_httpserver
  corvalon_webtestenv)
if(NOT CORVALON_TEST_DEBUGINFO)
  target_link_options(browsepop_bench PRIVATE -Wl,--strip-debug)
endif()
add_dependencies(browsepop_bench corvalon_testhelper)
