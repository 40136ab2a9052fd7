#!/usr/bin/env bash
# Installs every Debian package the game, its tools, tests and benchmarks need.
# Only missing packages are installed; sudo is used when not running as root.
#
#   scripts/install-deps.sh           the native build
#   scripts/install-deps.sh --arm64   also the arm64 cross build: the cross compiler, qemu-user
#                                     and every library below again for arm64 (multiarch;
#                                     libunibreak unpacked into a cache of its own, see below)
#   scripts/install-deps.sh --web     also the browser build: emscripten, the tools that build
#                                     the libraries from Debian's sources (scripts/web-deps.sh)
#                                     and Chromium to run it headless, driven over the DevTools
#                                     protocol by Debian's Python with python3-websocket
set -euo pipefail

arm64=0
web=0
for arg in "$@"; do
  case $arg in
    --arm64) arm64=1 ;;
    --web) web=1 ;;
    *) echo "usage: $0 [--arm64] [--web]" >&2; exit 2 ;;
  esac
done

# The libraries the game, its tools, tests and benchmarks link. The arm64 build installs each
# of them a second time as NAME:arm64, so a library added here is cross-built too.
libraries=(
  libsdl2-dev libcairo2-dev libopenal-dev libwayland-dev
  libharfbuzz-dev libfreetype-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)

# Everything else runs on the build machine (nlohmann/json is headers only, for every
# architecture at once).
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  "${libraries[@]}"
  libunibreak-dev nlohmann-json3-dev
  libgl1-mesa-dri fonts-dejavu-core fonts-comfortaa
  xvfb xauth xdotool x11-apps x11-utils imagemagick sox python3
  desktop-file-utils appstream lintian reuse clang-format
)

if [ "$arm64" -eq 1 ]; then
  # The cross compiler and binutils (aarch64-linux-gnu-g++, -strip), qemu-user to run what
  # the build makes, pkgconf's aarch64-linux-gnu-pkg-config, and the arm64 libraries.
  packages+=(crossbuild-essential-arm64 qemu-user-static pkgconf:arm64 "${libraries[@]/%/:arm64}")
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
# Another apt run may hold the lock for a while: wait for it instead of failing.
apt_get=("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=300)

# arm64 packages come from the machine's own apt sources, once dpkg accepts the
# architecture (Debian's mirrors carry every architecture under the same suites).
if [ "$arm64" -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding the arm64 architecture to dpkg"
  "${as_root[@]}" dpkg --add-architecture arm64
fi

if [ "$web" -eq 1 ]; then
  # emscripten (with Debian's node modules and binaryen); apt-get source (dpkg-dev); meson
  # for pixman; autotools-dev's config.sub for cairo's configure; the fonts the page ships;
  # Chromium for the browser tests, which Debian's Python drives with python3-websocket.
  packages+=(emscripten binaryen dpkg-dev meson autotools-dev make chromium python3-websocket)
fi

missing=()
for pkg in "${packages[@]}"; do
  if ! installed "$pkg"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${apt_get[@]}" update -q
  if [ "$arm64" -eq 1 ] && [ -z "$(apt-cache madison libc6:arm64)" ]; then
    echo "The apt sources offer no arm64 packages: the arm64 build needs sources that carry" >&2
    echo "arm64 (a Debian mirror does; a source limited to other architectures does not)." >&2
    exit 1
  fi
  "${apt_get[@]}" install -y -q --no-install-recommends "${missing[@]}"
fi

# Debian 12's libunibreak is not multiarch: its arm64 packages use the same paths as the
# native ones and cannot be installed beside them. The arm64 build takes them unpacked into
# a prefix of its own instead, one folder a version, outside the source tree:
# usr/include, usr/lib (the .so and its .pc, the prefix pointed here) and DEBIAN (the
# runtime package's control files, where dpkg-shlibdeps reads the dependency it names).
# cmake/aarch64-linux-gnu.cmake finds it through the `libunibreak` link beside it.
unpack_unibreak_arm64() {
  local cache=${XDG_CACHE_HOME:-$HOME/.cache}/velloran/arm64
  local version
  version=$(apt-cache show --no-all-versions libunibreak1:arm64 | sed -n 's/^Version: //p')
  [ -n "$version" ] || { echo "apt offers no libunibreak1:arm64" >&2; exit 1; }
  local root=$cache/libunibreak-$version
  if [ ! -f "$root/DEBIAN/symbols" ]; then
    echo "Unpacking libunibreak $version for arm64 into $root"
    local debs download=(apt-get download -q)
    debs=$(mktemp -d)
    mkdir -p "$cache"
    # As root apt downloads as its own user, who cannot write to a private temporary folder.
    [ "$(id -u)" -ne 0 ] || download+=(-o APT::Sandbox::User=root)
    (cd "$debs" && "${download[@]}" "libunibreak1:arm64=$version" "libunibreak-dev:arm64=$version")
    rm -rf "$root.partial"
    dpkg-deb -R "$debs"/libunibreak1_*_arm64.deb "$root.partial"
    dpkg-deb -x "$debs"/libunibreak-dev_*_arm64.deb "$root.partial"
    sed -i "s|^prefix=.*|prefix=$root/usr|" "$root.partial/usr/lib/pkgconfig/libunibreak.pc"
    rm -rf "$debs" "$root"
    mv "$root.partial" "$root"
  fi
  ln -sfn "libunibreak-$version" "$cache/libunibreak"
}

if [ "$arm64" -eq 1 ]; then
  unpack_unibreak_arm64
fi
