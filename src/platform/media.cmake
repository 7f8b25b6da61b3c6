# The media player on Qt Multimedia (GStreamer backend): library corvalon_media (files named
# media* in this folder).
find_package(Qt6 REQUIRED COMPONENTS Multimedia MultimediaWidgets)
file(GLOB media_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/media*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/media*.h)
add_library(corvalon_media STATIC ${media_sources})
target_link_libraries(corvalon_media PUBLIC corvalon_platform Qt6::Multimedia Qt6::MultimediaWidgets)
