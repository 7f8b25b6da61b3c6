# The RTF reader and writer on documents of other programs: code pages, formats, lists, and
# every RTF file of the project through five saves.
corvalon_add_test(wordprocessor_wprtf_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wprtf_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(wordprocessor_wprtf_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(wordprocessor_wprtf_test PRIVATE
  CORVALON_RTF_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures/rtf"
  CORVALON_RTF_CORPUS="${PROJECT_SOURCE_DIR}/fuzz/corpus/rtf")

corvalon_add_test(wordprocessor_wprtf_window_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wprtf_window_test.cpp ${CMAKE_CURRENT_LIST_DIR}/wpwindowfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
target_include_directories(wordprocessor_wprtf_window_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(wordprocessor_wprtf_window_test PRIVATE
  CORVALON_RTF_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures/rtf")
