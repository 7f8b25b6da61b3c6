# The online update check against a loopback TLS server whose certificate names 127.0.0.1.
corvalon_add_test(slots_updatecheck_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/updatecheck_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(slots_updatecheck_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(slots_updatecheck_test PRIVATE CORVALON_TEST_CERT_DIR="${CMAKE_CURRENT_LIST_DIR}/tlsip")
