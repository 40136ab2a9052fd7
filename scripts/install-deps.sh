#!/usr/bin/env bash
# Installs every Debian package the game, its tools, tests and benchmarks need.
# Only missing packages are installed; sudo is used when not running as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libcairo2-dev libopenal-dev
  libharfbuzz-dev libfreetype-dev libfontconfig-dev libunibreak-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri fonts-dejavu-core fonts-comfortaa
  xvfb xauth xdotool x11-apps x11-utils imagemagick sox python3
  desktop-file-utils appstream lintian
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
