# The start of the browser: the decisions of the process role, the launcher and the start-up
# choices, the users and folders they rest on, the hidden first form and the user chooser, and
# end-to-end runs of the built programs in a temporary home and install folder.
corvalon_add_test(startup_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp
  LIBS corvalon_foundation)

corvalon_add_test(startup_form_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_form_test.cpp ${CMAKE_CURRENT_LIST_DIR}/servicefakes.h
  LIBS corvalon_foundation)

corvalon_add_test(startup_e2e_test LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_e2e_test.cpp
  LIBS corvalon_foundation)
add_dependencies(startup_e2e_test Corvalon corvalonbrowser CorvalUsers corvalon_ipcpeer)
target_compile_definitions(startup_e2e_test PRIVATE
  CORVALON_IPCPEER="$<TARGET_FILE:corvalon_ipcpeer>"
  CORVALON_BROWSER_PROGRAM="$<TARGET_FILE:Corvalon>"
  CORVALON_BROWSER_LIBRARY="$<TARGET_FILE:corvalonbrowser>"
  CORVALON_BUILD_DIR="${PROJECT_BINARY_DIR}"
  CORVALON_CMAKE="${CMAKE_COMMAND}"
  CORVALON_USERS_PROGRAM="$<TARGET_FILE:CorvalUsers>"
  CORVALON_DATA_FOLDER="${PROJECT_SOURCE_DIR}/data")

corvalon_add_test(sessionwindows_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sessionwindows_test.cpp
  LIBS corvalon_foundation)

# The user's web profile across a close and a new start of the built browser, against pages of
# the loopback server.
corvalon_add_test(profile_e2e_test LABEL e2e TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_e2e_test.cpp
  LIBS corvalon_foundation corvalon_httpserver)
target_include_directories(profile_e2e_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
add_dependencies(profile_e2e_test Corvalon corvalonbrowser)
target_compile_definitions(profile_e2e_test PRIVATE
  CORVALON_BROWSER_PROGRAM="$<TARGET_FILE:Corvalon>"
  CORVALON_BROWSER_LIBRARY="$<TARGET_FILE:corvalonbrowser>"
  CORVALON_DATA_FOLDER="${PROJECT_SOURCE_DIR}/data")

# Where the program finds its browser library.
corvalon_add_test(browserlibrary_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/browserlibrary_test.cpp
  LIBS corvalon_browserlibrary)
