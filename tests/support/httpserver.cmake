# The loopback HTTP server for web tests, and the engine set-up every web test program links.
add_library(corvalon_httpserver STATIC httpserver.cpp httpserver.h)
target_include_directories(corvalon_httpserver PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(corvalon_httpserver PUBLIC Qt6::Network Qt6::Gui)

# An object library, so that its start-up function is always linked in.
add_library(corvalon_webtestenv OBJECT webtestenv.cpp)
target_link_libraries(corvalon_webtestenv PUBLIC corvalon_web)
