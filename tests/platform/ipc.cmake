# The window directory and the copy-data messages, across real processes (corvalon_ipcpeer).
corvalon_add_test(ipc_test LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/windirectory_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ipclimits_test.cpp
  LIBS corvalon_platform)
add_dependencies(ipc_test corvalon_ipcpeer)
target_compile_definitions(ipc_test PRIVATE CORVALON_IPCPEER="$<TARGET_FILE:corvalon_ipcpeer>")
