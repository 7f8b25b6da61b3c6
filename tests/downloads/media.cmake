# The media player's rules as tables and the playlist files it reads.
corvalon_add_test(media_rules_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mediarules_test.cpp ${CMAKE_CURRENT_LIST_DIR}/mediaplaylistfiles_test.cpp
  LIBS corvalon_mainwindow)
target_include_directories(media_rules_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
# The media player in a real main window, playing WAV files through the test's own sound server.
# (The test reads the player's video widget itself.)
find_package(Qt6 REQUIRED COMPONENTS MultimediaWidgets)
corvalon_add_test(media_window_test LABEL gui TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
    ${PROJECT_SOURCE_DIR}/tests/support/soundserver.h ${PROJECT_SOURCE_DIR}/tests/support/soundwindowfixture.h
  LIBS corvalon_mainwindow corvalon_webtestenv Qt6::MultimediaWidgets)
# The media player's window rules over a player that plays nothing.
corvalon_add_test(media_fake_window_test LABEL gui TIMEOUT 120
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_fake_window_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/browserfixture.h
    ${PROJECT_SOURCE_DIR}/tests/support/fakemediaplayer.h
  LIBS corvalon_mainwindow corvalon_webtestenv)
