# The newsfeed rules over plain values: feed lines and sections, the due test, dates, the
# decoder, the item scan, story lines and their classification, sorting, the reminder's sums.
corvalon_add_test(news_newsrules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/newsrules_test.cpp ${PROJECT_SOURCE_DIR}/src/news/newsrules.cpp
  LIBS corvalon_foundation)
target_include_directories(news_newsrules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
