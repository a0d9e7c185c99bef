# Every dependency comes from Debian's packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The error handler the platform layer puts in place beside SDL's when its windows are on X.
pkg_check_modules(XLIB REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2 fontconfig)
pkg_check_modules(GSTREAMER REQUIRED IMPORTED_TARGET gstreamer-1.0 gstreamer-app-1.0 gstreamer-video-1.0)
# Tests only: they ask a private X server which windows are on its screen and act on them as
# the player would.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xtst)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)

# Debian's mruby is a static library built with these switches; every user must agree.
find_library(MRUBY_LIBRARY NAMES libmruby.a mruby REQUIRED)
add_library(mruby INTERFACE)
target_link_libraries(mruby INTERFACE ${MRUBY_LIBRARY} m)
target_compile_definitions(mruby INTERFACE MRB_USE_RATIONAL MRB_USE_COMPLEX)
