# The title bar's look: its colour arithmetic, values and presets (titlebarlook.cpp) and the
# window's gradient, controls, handlers and eyedropper (titlebarlookform.cpp).
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/titlebarlook.cpp ${CMAKE_CURRENT_LIST_DIR}/titlebarlook.h
  ${CMAKE_CURRENT_LIST_DIR}/titlebarlookform.cpp
)
