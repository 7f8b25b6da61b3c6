# The preference pages: the folder, Antifreeze and file-action settings, the pages' shared
# handlers and tabs, and the dialogs they open.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/preferencepages.cpp ${CMAKE_CURRENT_LIST_DIR}/preferencepages.h
)
