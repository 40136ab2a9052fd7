# The browser build (the `web` preset, emscripten's toolchain): every library comes from
# the prefix scripts/web-deps.sh builds from Debian's sources (CMAKE_FIND_ROOT_PATH and
# PKG_CONFIG_LIBDIR point there); OpenAL is emscripten's own Web Audio library, and
# nlohmann/json is headers only, copied in so no host header is ever on the path.
set(VELLORAN_TESTS OFF)
set(VELLORAN_BENCH OFF)
set(VELLORAN_PACKAGE_TESTS OFF)
set(VELLORAN_FONTCONFIG OFF CACHE BOOL "" FORCE)
# libunibreak's tarball is missing on this machine's mirror: the game's own rules break the
# lines unless web-deps.sh could build it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(UNIBREAK_FOUND_HERE QUIET libunibreak)
if(NOT UNIBREAK_FOUND_HERE_FOUND)
  set(VELLORAN_UNIBREAK OFF CACHE BOOL "" FORCE)
endif()
# No wasm SIMD path in the raster code: the portable loops.
set(VELLORAN_RASTER "portable" CACHE STRING "" FORCE)

file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/header-only)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/header-only)

# emscripten's OpenAL has al.h and alc.h; the extension names the game asks for at run time
# (and finds missing there) come from OpenAL Soft's headers, beside them.
file(COPY /usr/include/AL/efx.h DESTINATION ${CMAKE_BINARY_DIR}/header-only/AL)
configure_file(/usr/include/AL/alext.h ${CMAKE_BINARY_DIR}/header-only/AL/openal-soft-alext.h COPYONLY)
file(WRITE ${CMAKE_BINARY_DIR}/header-only/AL/alext.h
  "#pragma once\n#ifndef AL_APIENTRY\n#define AL_APIENTRY\n#endif\n#ifndef ALC_APIENTRY\n#define ALC_APIENTRY\n#endif\n"
  "#include \"openal-soft-alext.h\"\n")
file(COPY /usr/share/emscripten/cache/sysroot/include/AL/al.h /usr/share/emscripten/cache/sysroot/include/AL/alc.h
     DESTINATION ${CMAKE_BINARY_DIR}/header-only/AL)
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES openal
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/header-only)

find_package(SDL2 REQUIRED CONFIG)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()

# What Cairo links statically (its pkg-config file names them only as private).
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(CAIRO_STATIC REQUIRED IMPORTED_TARGET pixman-1 libpng zlib freetype2)
set_property(TARGET PkgConfig::CAIRO APPEND PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::CAIRO_STATIC)
