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

find_program(VELLORAN_QEMU NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELLORAN_QEMU})
