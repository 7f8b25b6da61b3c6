# The page context menu's choices (items per click, the link of a click, the real-domain texts), as
# tables.
corvalon_add_test(navigation_ctxmenu_items_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ctxmenuitems_test.cpp ${PROJECT_SOURCE_DIR}/src/navigation/ctxmenuitems.cpp
          ${PROJECT_SOURCE_DIR}/src/navigation/vidozidire.cpp
  LIBS corvalon_foundation)
target_include_directories(navigation_ctxmenu_items_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
