# The open command's reading of the dialog's name (file, address, or a question first), as a table.
corvalon_add_test(navigation_filecommandrules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/filecommandrules_test.cpp ${PROJECT_SOURCE_DIR}/src/navigation/filecommandrules.cpp
  LIBS corvalon_foundation)
target_include_directories(navigation_filecommandrules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
