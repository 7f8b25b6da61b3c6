# The sound system's mixer through libpulse (libpulse-dev): the session's PulseAudio server or
# PipeWire's pulse layer. libpulse is called only from the module "mixer" (mixer/), loaded when
# the window first reads the mixer, so that the browser library and the programs do not link it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBPULSE REQUIRED IMPORTED_TARGET GLOBAL libpulse)
corvalon_add_module(mixer
  SOURCES mixer/pulsemixer.cpp mixer/mixertable.h audiomixer.h
  LIBS Qt6::Core PkgConfig::LIBPULSE)
