# The sound libraries' own diagnostics, with no sound server.
corvalon_add_test(sound_diagnostics_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sounddiagnostics_test.cpp LIBS corvalon_media)
