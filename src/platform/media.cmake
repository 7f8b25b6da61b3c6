# The media player: library corvalon_media (files named media* in this folder) holds its logic and
# widgets; Qt Multimedia and MultimediaWidgets (GStreamer backend) are called only from the module
# "multimedia" (multimedia/), loaded the first time media is opened, a sound played or a camera
# asked for, so that the browser library and the programs do not link them.
find_package(Qt6 REQUIRED COMPONENTS Multimedia MultimediaWidgets)
file(GLOB media_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/media*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/media*.h)
add_library(corvalon_media STATIC ${media_sources} multimedia/multimediatable.h)
target_link_libraries(corvalon_media PUBLIC corvalon_platform)
corvalon_add_module(multimedia
  SOURCES multimedia/multimediamodule.cpp multimedia/sounddiagnostics.cpp multimedia/multimediatable.h
  LIBS Qt6::Multimedia Qt6::MultimediaWidgets)
