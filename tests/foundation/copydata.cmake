# The messages between the programs: caption rules, command texts, receivers and window
# searches, and the control of the helper processes (with corvalon_ipcpeer as the other side).
corvalon_add_test(copydata_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/copydata_test.cpp ${CMAKE_CURRENT_LIST_DIR}/helpercontrol_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/copydatafixture.h ${CMAKE_CURRENT_LIST_DIR}/servicefakes.h
  LIBS corvalon_foundation)
add_dependencies(copydata_test corvalon_ipcpeer)
target_compile_definitions(copydata_test PRIVATE CORVALON_IPCPEER="$<TARGET_FILE:corvalon_ipcpeer>")
