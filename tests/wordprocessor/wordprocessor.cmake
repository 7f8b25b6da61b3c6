# The word processor: its rules (tables), its document files, and the page driven through the
# main window.
corvalon_add_test(wordprocessor_wprules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wprules_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(wordprocessor_wprules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)

corvalon_add_test(wordprocessor_wppage_window_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wppage_window_test.cpp ${CMAKE_CURRENT_LIST_DIR}/wpwindowfixture.h
          ${CMAKE_CURRENT_LIST_DIR}/rtfshape.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
target_include_directories(wordprocessor_wppage_window_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(wordprocessor_wppage_window_test PRIVATE
  CORVALON_WORD_FIXTURE="${CMAKE_CURRENT_LIST_DIR}/fixtures/letter.doc"
  CORVALON_RTF_FIXTURE="${CMAKE_CURRENT_LIST_DIR}/fixtures/fieldtrip.rtf")

corvalon_add_test(wordprocessor_wpdocfile_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wpdocfile_test.cpp ${CMAKE_CURRENT_LIST_DIR}/cwpfiles.h
          ${PROJECT_SOURCE_DIR}/tests/support/openwatch.h
  LIBS corvalon_mainwindow PkgConfig::LIBZIP) # the test makes damaged zips of its own
target_include_directories(wordprocessor_wpdocfile_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(wordprocessor_wpdocfile_test PRIVATE
  CORVALON_WORD_FIXTURE="${CMAKE_CURRENT_LIST_DIR}/fixtures/letter.doc")

corvalon_add_test(wordprocessor_bibliorules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bibliorules_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(wordprocessor_bibliorules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)

# The page's spell check: the walk over a text box's text as tables.
corvalon_add_test(wordprocessor_pagespell_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pagespell_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(wordprocessor_pagespell_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
