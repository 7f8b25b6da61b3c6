# The main window's side of what the shared hand-over and start-up code asks of it.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/browserservices.cpp ${CMAKE_CURRENT_LIST_DIR}/browserservices.h
)
