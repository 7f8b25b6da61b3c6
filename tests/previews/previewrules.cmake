# The thumbnail stem and request texts the browser and the helper share, the link-preview
# hover and look rules on a driven clock, the strip's rows and titles, the slot poll.
corvalon_add_test(previews_rules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/previewrules_test.cpp ${PROJECT_SOURCE_DIR}/src/pictures/previewrules.cpp
  LIBS corvalon_foundation)
target_include_directories(previews_rules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
