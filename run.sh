#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it; arguments pass through.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target velloran
exec ./build/release/velloran "$@"
