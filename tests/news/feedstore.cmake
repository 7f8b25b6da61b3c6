# The feed list's file: subscribing, editing, deleting into the undo file, recording fetches.
corvalon_add_test(news_feedstore_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/feedstore_test.cpp ${PROJECT_SOURCE_DIR}/src/news/feedstore.cpp
          ${PROJECT_SOURCE_DIR}/src/news/newsrules.cpp
  LIBS corvalon_foundation)
target_include_directories(news_feedstore_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
