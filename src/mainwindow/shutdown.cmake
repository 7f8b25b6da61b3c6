# The window's close: the close query, the hide, the close and the destruction, and their rules
# over plain values.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/browsershutdown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shutdownrules.cpp ${CMAKE_CURRENT_LIST_DIR}/shutdownrules.h
  ${CMAKE_CURRENT_LIST_DIR}/terminatesignal.cpp ${CMAKE_CURRENT_LIST_DIR}/terminatesignal.h
)
