# The cookie entries, the exemption rule and its file, the outside cleanup program's argument and
# the files each cleanup item deletes, as plain values over scratch folders.
corvalon_add_test(protection_privacyrules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/privacyrules_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(protection_privacyrules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
# The cookie manager and the privacy cleanup opened from the tools menu of a real window, over
# cookies a loopback page set in the engine.
corvalon_add_test(privacy_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/privacy_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserpagefixture.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
