# The Word Tool: its rules (tables), the window over a generated fixture dictionary, and the
# define command driven through the main window over a served page.
corvalon_add_test(wordprocessor_wordtoolrules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wordtoolrules_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(wordprocessor_wordtoolrules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)

corvalon_add_test(wordprocessor_wordtool_window_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wordtool_window_test.cpp
  LIBS corvalon_mainwindow corvalon_wwgen)
target_include_directories(wordprocessor_wordtool_window_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools/wwgen)
target_compile_definitions(wordprocessor_wordtool_window_test PRIVATE
  CORVALON_WORDNET_FIXTURE="${CMAKE_CURRENT_LIST_DIR}/wordnet-fixture")

corvalon_add_test(wordprocessor_wordtool_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wordtool_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv corvalon_wwgen)
target_include_directories(wordprocessor_wordtool_web_test PRIVATE ${PROJECT_SOURCE_DIR}/src
  ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tools/wwgen)
target_compile_definitions(wordprocessor_wordtool_web_test PRIVATE
  CORVALON_WORDNET_FIXTURE="${CMAKE_CURRENT_LIST_DIR}/wordnet-fixture")
