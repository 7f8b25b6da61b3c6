# The peer program of the window-directory and copy-data tests.
add_executable(corvalon_ipcpeer ${CMAKE_CURRENT_SOURCE_DIR}/ipcpeer.cpp)
target_link_libraries(corvalon_ipcpeer PRIVATE corvalon_foundation)
