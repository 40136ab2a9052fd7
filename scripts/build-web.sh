#!/usr/bin/env bash
# Builds the game for the browser into build/web/site/ (the page, velloran.js, .wasm and
# .data): the Debian packages it needs, the libraries from Debian's sources (once, cached
# outside the tree by scripts/web-deps.sh), the sounds from the native generator, then the
# `web` preset.
#
#   scripts/build-web.sh [-j N]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=4
while [ $# -gt 0 ]; do
  case $1 in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    *) echo "usage: $0 [-j N]" >&2; exit 2 ;;
  esac
done

./scripts/install-deps.sh --web
export NODE_PATH=/usr/share/nodejs
VELLORAN_WEB_PREFIX=$(./scripts/web-deps.sh -j "$jobs" | tail -1)
export VELLORAN_WEB_PREFIX

# The sounds and the web app's icons are made at build time by native tools.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target velloran_sounds velloran_icongen >/dev/null

# A new prefix (other library versions) invalidates everything the last configure found.
fresh=()
if [ "$(cat build/web/.prefix 2>/dev/null)" != "$VELLORAN_WEB_PREFIX" ]; then
  fresh=(--fresh)
fi
cmake --preset web "${fresh[@]}" -DVELLORAN_WEB_SOUNDS="$PWD/build/release/assets/audio" \
  -DVELLORAN_ICONGEN="$PWD/build/release/tools/icongen/velloran_icongen" >/dev/null
echo "$VELLORAN_WEB_PREFIX" >build/web/.prefix
cmake --build --preset web -j "$jobs"
echo "The page is in $PWD/build/web/site"
