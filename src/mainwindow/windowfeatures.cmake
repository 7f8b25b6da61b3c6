# The state of the window's own features, one object each, made and kept by the window: the
# title bar, the layout, the clean screen, the page moves, the floating panels, the start-up
# records, the session's platform settings and the close.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cleanscreen.h
  ${CMAKE_CURRENT_LIST_DIR}/floatingpanels.h
  ${CMAKE_CURRENT_LIST_DIR}/pagemoves.h
  ${CMAKE_CURRENT_LIST_DIR}/sessionsettings.h
  ${CMAKE_CURRENT_LIST_DIR}/shutdown.h
  ${CMAKE_CURRENT_LIST_DIR}/startrecords.h
  ${CMAKE_CURRENT_LIST_DIR}/titlebar.h
  ${CMAKE_CURRENT_LIST_DIR}/windowlayout.h
)
