# The clean-screen command, the bottom bar's pop-up and auto-hide, the clickless scroller and the
# 3D navigator pad, with their arithmetic on plain values.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/browserscroller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clicklessrules.cpp ${CMAKE_CURRENT_LIST_DIR}/clicklessrules.h
  ${CMAKE_CURRENT_LIST_DIR}/navigatorpad.cpp ${CMAKE_CURRENT_LIST_DIR}/navigatorpad.h
  ${CMAKE_CURRENT_LIST_DIR}/navigatorpadrules.cpp ${CMAKE_CURRENT_LIST_DIR}/navigatorpadrules.h
)
