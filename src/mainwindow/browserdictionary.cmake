# The main window's side of the dictionary commands (the page's selection, the Word Tool's
# searches).
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/browserdictionary.cpp ${CMAKE_CURRENT_LIST_DIR}/browserdictionary.h)
