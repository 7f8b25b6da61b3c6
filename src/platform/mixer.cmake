# The sound system's mixer through libpulse (libpulse-dev): the session's PulseAudio server or
# PipeWire's pulse layer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBPULSE REQUIRED IMPORTED_TARGET GLOBAL libpulse)
target_link_libraries(corvalon_platform PRIVATE PkgConfig::LIBPULSE)
