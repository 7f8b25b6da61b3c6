# The window's controls by name, from one walk of the window's tree.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controlindex.cpp ${CMAKE_CURRENT_LIST_DIR}/controlindex.h
)
