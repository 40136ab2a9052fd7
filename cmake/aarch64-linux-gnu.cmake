# Cross-builds for 64-bit ARM Linux (Linux phones, ARM boards) with Debian's cross compiler
# and the arm64 libraries installed beside the native ones (`scripts/install-deps.sh --arm64`).
# What the build runs itself (the sound and icon generators, test discovery, the tests and
# the benchmarks' smoke runs) goes through qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triplet aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
# Multiarch: the arm64 libraries live in /usr/lib/aarch64-linux-gnu, found through the
# compiler's library architecture; their .pc files through the cross pkg-config.
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
set(PKG_CONFIG_EXECUTABLE ${triplet}-pkg-config CACHE FILEPATH "pkg-config for the target")

# libunibreak is not multiarch in Debian 12: its arm64 packages are unpacked into a prefix of
# their own (scripts/install-deps.sh --arm64). The target's pkg-config looks there and in the
# arm64 folders only, never in /usr/lib/pkgconfig, where the native libunibreak.pc lies.
if(NOT DEFINED CACHE{VELLORAN_ARM64_UNIBREAK})
  if(DEFINED ENV{XDG_CACHE_HOME})
    set(cache_home $ENV{XDG_CACHE_HOME})
  else()
    set(cache_home $ENV{HOME}/.cache)
  endif()
  file(REAL_PATH ${cache_home}/velloran/arm64/libunibreak unibreak)
  set(VELLORAN_ARM64_UNIBREAK ${unibreak} CACHE PATH
      "The arm64 libunibreak packages unpacked (usr/ and DEBIAN/)")
endif()
if(NOT EXISTS ${VELLORAN_ARM64_UNIBREAK}/usr/lib/pkgconfig/libunibreak.pc)
  message(FATAL_ERROR "No arm64 libunibreak in ${VELLORAN_ARM64_UNIBREAK}: run scripts/install-deps.sh --arm64")
endif()
set(ENV{PKG_CONFIG_LIBDIR}
    ${VELLORAN_ARM64_UNIBREAK}/usr/lib/pkgconfig:/usr/lib/${triplet}/pkgconfig:/usr/share/pkgconfig)
# dpkg-shlibdeps finds the library there, and beside it DEBIAN/symbols naming its package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${VELLORAN_ARM64_UNIBREAK}/usr/lib)

# What the build runs is linked with the prefix in its RPATH; an installed or packaged game
# is not, so the emulator gives every program it starts the prefix's library folder too
# (qemu's -E sets the variable for the arm64 program only).
find_program(VELLORAN_QEMU NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELLORAN_QEMU} -E LD_LIBRARY_PATH=${VELLORAN_ARM64_UNIBREAK}/usr/lib)
