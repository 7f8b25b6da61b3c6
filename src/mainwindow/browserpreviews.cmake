# The window's side of the link previews.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/browserpreviews.cpp ${CMAKE_CURRENT_LIST_DIR}/browserpreviews.h
)
