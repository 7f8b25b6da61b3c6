# The page menu's commands on the selected text.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pagemenuselection.cpp ${CMAKE_CURRENT_LIST_DIR}/pagemenuselection.h
)
