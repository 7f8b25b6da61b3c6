# The application message hook, the keyboard shortcut table and the commands it runs.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/keycommands.cpp ${CMAKE_CURRENT_LIST_DIR}/keycommands.h
  ${CMAKE_CURRENT_LIST_DIR}/messagehook.cpp ${CMAKE_CURRENT_LIST_DIR}/messagehook.h
  ${CMAKE_CURRENT_LIST_DIR}/pageclicks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pageclickrules.cpp ${CMAKE_CURRENT_LIST_DIR}/pageclickrules.h
  ${CMAKE_CURRENT_LIST_DIR}/shortcuttable.cpp ${CMAKE_CURRENT_LIST_DIR}/shortcuttable.h
)
