# Mouse moves and gestures over the page: the plain-value rules, and the strokes, trail, actions
# and hover record over the page.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/gesturerules.cpp ${CMAKE_CURRENT_LIST_DIR}/gesturerules.h
  ${CMAKE_CURRENT_LIST_DIR}/pagemoverules.cpp ${CMAKE_CURRENT_LIST_DIR}/pagemoverules.h
  ${CMAKE_CURRENT_LIST_DIR}/browsergestures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mousegestures.cpp ${CMAKE_CURRENT_LIST_DIR}/mousegestures.h
  ${CMAKE_CURRENT_LIST_DIR}/browserpagemoves.cpp
)
