# The message box, the input boxes, the warn-once opt-out dialog and the exception handler.
add_executable(corvalon_exceptionprobe ${CMAKE_CURRENT_LIST_DIR}/exceptionprobe.cpp)
target_link_libraries(corvalon_exceptionprobe PRIVATE corvalon_foundation)

corvalon_add_test(dialogs_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp
  LIBS corvalon_mainwindow)
add_dependencies(dialogs_test corvalon_exceptionprobe)
target_compile_definitions(dialogs_test PRIVATE
  CORVALON_EXCEPTION_PROBE="$<TARGET_FILE:corvalon_exceptionprobe>")
