# The main window's own frame (border, moving, resizing, maximised place, window menu, window
# messages) and its activation and deactivation.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/browseractivation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browserframe.cpp ${CMAKE_CURRENT_LIST_DIR}/browserframe.h
  ${CMAKE_CURRENT_LIST_DIR}/framegeometry.cpp ${CMAKE_CURRENT_LIST_DIR}/framegeometry.h
)
