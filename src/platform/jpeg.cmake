# JPEG files written by libjpeg at a chosen quality: library corvalon_jpeg (files named jpeg* in
# this folder).
add_library(corvalon_jpeg STATIC ${CMAKE_CURRENT_SOURCE_DIR}/jpegfile.cpp ${CMAKE_CURRENT_SOURCE_DIR}/jpegfile.h)
target_link_libraries(corvalon_jpeg PUBLIC corvalon_platform PRIVATE JPEG::JPEG)
