#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it; arguments pass through.
# ./run.sh --web [PORT] builds the browser version instead and serves it on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  # The browser build, served on this machine only: ./run.sh --web [PORT]
  ./scripts/build-web.sh
  port=${2:-8765}
  echo "Velloran in the browser: http://127.0.0.1:$port/"
  exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
fi
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target velloran
exec ./build/release/velloran "$@"
