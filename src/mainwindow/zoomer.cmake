# The screen magnifier and the display-mode check.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/zoomer.cpp ${CMAKE_CURRENT_LIST_DIR}/zoomer.h
  ${CMAKE_CURRENT_LIST_DIR}/displaymodefix.cpp ${CMAKE_CURRENT_LIST_DIR}/displaymodefix.h
)
