# The download engine's rules over plain values: file names from headers and URLs, the MIME
# table, the status and result texts, the response decisions and the progress texts.
corvalon_add_test(downloads_rules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/downloadrules_test.cpp
  LIBS corvalon_mainwindow)
target_compile_definitions(downloads_rules_test PRIVATE CORVALON_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
# The engine against the loopback server: progress, resume, statuses, names, request headers.
corvalon_add_test(downloads_engine_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_test.cpp
  LIBS corvalon_mainwindow corvalon_httpserver)
target_compile_definitions(downloads_engine_test PRIVATE CORVALON_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
  CORVALON_TEST_CERT_DIR="${CMAKE_CURRENT_LIST_DIR}")
# A page engine's own download (a form post's answer) handed to the engine.
corvalon_add_test(downloads_engine_handover_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_handover_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/platform/webtestkit.cpp
          ${PROJECT_SOURCE_DIR}/tests/platform/webtestkit.h
  LIBS corvalon_mainwindow corvalon_web corvalon_httpserver corvalon_webtestenv)
