# The web-browser control on Qt WebEngine: library corvalon_web (files named web* in this folder
# and the page scripts in webscripts/).
file(GLOB web_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/web*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/web*.h)
find_package(Qt6 REQUIRED COMPONENTS WebChannel Pdf Quick Sql)
add_library(corvalon_web STATIC ${web_sources} ${CMAKE_CURRENT_SOURCE_DIR}/webscripts/webscripts.qrc)
target_link_libraries(corvalon_web PUBLIC corvalon_platform Qt6::WebEngineWidgets Qt6::WebEngineCore
  Qt6::WebChannel Qt6::PrintSupport)
# The cookies a profile kept from an earlier run are read from the engine's SQLite database
# (webcookiefile.cpp).
target_link_libraries(corvalon_web PRIVATE Qt6::Sql)
# The page views' renderer is chosen before the application starts (webengineenv.cpp).
target_link_libraries(corvalon_web PRIVATE Qt6::Quick)
# Printing draws the engine's PDF of a page onto the printer with Qt Pdf, in the PDF module
# loaded at the first print (webpdftable.h).
corvalon_add_module(pdf SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/module/pdf.cpp
  LIBS Qt6::Gui Qt6::PrintSupport Qt6::Pdf)
