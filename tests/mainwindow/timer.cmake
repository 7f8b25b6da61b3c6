# The master timer: countdown rules, the tick's order and early ends, periodic work, the
# notification strip, the threaded timer, and the modal bracket talking to a stand-in
# CorvalSweepwarden window (corvalon_ipcpeer).
corvalon_add_test(mastertimer_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/timer_countdown_test.cpp ${CMAKE_CURRENT_LIST_DIR}/timer_tick_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/timer_panels_test.cpp ${CMAKE_CURRENT_LIST_DIR}/timer_bracket_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/timerfixture.h
  LIBS corvalon_mainwindow)
add_dependencies(mastertimer_test corvalon_ipcpeer)
target_compile_definitions(mastertimer_test PRIVATE CORVALON_IPCPEER="$<TARGET_FILE:corvalon_ipcpeer>")
