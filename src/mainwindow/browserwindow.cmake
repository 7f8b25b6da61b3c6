# The main window TfrmBrowser with its form, creation, settings, show, deferred start-up and
# hand-over actions; the helper form TfrmCVN; and the entry's creation of both.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/browsercontrols.h
  ${CMAKE_CURRENT_LIST_DIR}/browsercreate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browserform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pagecontextmenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pagelookups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pagepicturecommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browserframestate.h
  ${CMAKE_CURRENT_LIST_DIR}/browserhandover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browseroffline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browserhost.cpp ${CMAKE_CURRENT_LIST_DIR}/browserhost.h
  ${CMAKE_CURRENT_LIST_DIR}/browsersettings.cpp ${CMAKE_CURRENT_LIST_DIR}/browsersettings.h
  ${CMAKE_CURRENT_LIST_DIR}/browsershow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browserstartup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browserstartvalues.cpp ${CMAKE_CURRENT_LIST_DIR}/browserstartvalues.h
  ${CMAKE_CURRENT_LIST_DIR}/browsertimerjobs.cpp ${CMAKE_CURRENT_LIST_DIR}/browsertimerjobs.h
  ${CMAKE_CURRENT_LIST_DIR}/browserwindow.cpp ${CMAKE_CURRENT_LIST_DIR}/browserwindow.h
  ${CMAKE_CURRENT_LIST_DIR}/commandline.cpp ${CMAKE_CURRENT_LIST_DIR}/commandline.h
  ${CMAKE_CURRENT_LIST_DIR}/createbrowserwindows.cpp ${CMAKE_CURRENT_LIST_DIR}/createbrowserwindows.h
  ${CMAKE_CURRENT_LIST_DIR}/cvnform.cpp ${CMAKE_CURRENT_LIST_DIR}/cvnform.h
  ${CMAKE_CURRENT_LIST_DIR}/windowhost.h
)
# The browser slots' web-browser control.
target_link_libraries(corvalon_mainwindow PUBLIC corvalon_web)
# The layout: the plain-value geometry and the passes that apply it; the splitter bar.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/browserlayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panelgeometry.cpp ${CMAKE_CURRENT_LIST_DIR}/panelgeometry.h
  ${CMAKE_CURRENT_LIST_DIR}/splitterbar.cpp ${CMAKE_CURRENT_LIST_DIR}/splitterbar.h
)
# The desktop: home-page import, the document types and the default web browser through the
# freedesktop.org tools, and the platform settings of a session.
target_sources(corvalon_mainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/browserdesktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktopintegration.h
  ${CMAKE_CURRENT_LIST_DIR}/desktopwallpaper.cpp ${CMAKE_CURRENT_LIST_DIR}/desktopwallpaper.h
  ${CMAKE_CURRENT_LIST_DIR}/sessionsettings.cpp
)
