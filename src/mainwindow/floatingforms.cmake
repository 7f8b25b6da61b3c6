# The floating forms of the main window (the multi-load overlay, the big thumbnail), its utility
# panels and shared handlers, and their rules on plain values; the window's own buttons.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/browserbuttons.cpp ${CMAKE_CURRENT_LIST_DIR}/browserbuttons.h
  ${CMAKE_CURRENT_LIST_DIR}/floatingforms.cpp ${CMAKE_CURRENT_LIST_DIR}/floatingforms.h
  ${CMAKE_CURRENT_LIST_DIR}/utilitypanels.cpp
)
