# The QuickGroup store: the file format, the writers, the one-line edits, the list readers, the
# audit and the undo store of deleted groups, on files in a temporary folder.
corvalon_add_test(groups_qgroupfile_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/qgroupfile_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(groups_qgroupfile_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
corvalon_add_test(groups_qgroupstore_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/qgroupstore_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(groups_qgroupstore_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/support)
# The writer that the kill test starts and kills (test-only, not installed). It is built from
# the store's own writer sources on the foundation library alone, so that it starts quickly.
add_executable(groups_qgwriter ${CMAKE_CURRENT_LIST_DIR}/qgwriter.cpp
  ${PROJECT_SOURCE_DIR}/src/groups/qgroupfile.cpp
  ${PROJECT_SOURCE_DIR}/src/groups/qgroupstore.cpp
  ${PROJECT_SOURCE_DIR}/src/groups/qgroupaudit.cpp
  ${PROJECT_SOURCE_DIR}/src/groups/qgpagerules.cpp)
target_link_libraries(groups_qgwriter PRIVATE corvalon_foundation)
target_include_directories(groups_qgwriter PRIVATE ${PROJECT_SOURCE_DIR}/src)
corvalon_add_test(groups_qgroupkill_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/qgroupkill_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(groups_qgroupkill_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(groups_qgroupkill_test PRIVATE CORVALON_QGWRITER_PATH="$<TARGET_FILE:groups_qgwriter>")
add_dependencies(groups_qgroupkill_test groups_qgwriter)
