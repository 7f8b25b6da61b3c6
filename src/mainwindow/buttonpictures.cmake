# The pictures of the main window's image buttons: icon-theme pictures and the program's own.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/buttonpictures.cpp ${CMAKE_CURRENT_LIST_DIR}/buttonpictures.h
)
