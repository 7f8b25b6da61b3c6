# The Media Link Downloader's scan as tables.
corvalon_add_test(medialinks_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/medialinks_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(medialinks_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
