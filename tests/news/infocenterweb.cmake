# The InfoCenter and the Newsfeeds page opened by their keys in a real main window; the reminder
# armed, rung (its sound played on the test's own sound server), snoozed and cancelled through
# its buttons, the master timer counting it down.
corvalon_add_test(news_infocenter_web_test LABEL web TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/infocenter_web_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
    ${PROJECT_SOURCE_DIR}/tests/support/soundserver.h
  LIBS corvalon_mainwindow corvalon_httpserver corvalon_webtestenv)
target_compile_definitions(news_infocenter_web_test PRIVATE CORVALON_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
