# The window's padlock against secure pages of a loopback TLS server, in a real main window
# whose engine accepts the server's test certificate.
corvalon_add_test(slots_padlock_web_test LABEL web TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tabpadlock_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
target_include_directories(slots_padlock_web_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(slots_padlock_web_test PRIVATE
  CORVALON_TEST_CERT_DIR="${PROJECT_SOURCE_DIR}/tests/downloads")
