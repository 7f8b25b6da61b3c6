# The shared string, URL, file, clipboard, input and window helpers.
corvalon_add_test(helpers_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/helpers_text_test.cpp ${CMAKE_CURRENT_LIST_DIR}/helpers_url_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/helpers_file_test.cpp
  LIBS corvalon_foundation)

corvalon_add_test(helpers_gui_test LABEL gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/helpers_input_test.cpp ${CMAKE_CURRENT_LIST_DIR}/helpers_window_test.cpp
  LIBS corvalon_foundation)
