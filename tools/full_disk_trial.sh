#!/usr/bin/env bash
# A real full disk over three starts: the game's data directory is a small tmpfs (in a
# mount namespace of its own, so nothing else sees it). The save is torn and the backup
# holds the player's game; the first two starts run on a disk filled to the last byte,
# the third on one with room again. After each start the game must still be there:
# the save, a backup or the restored game holding at least the backup's coins and both
# creatures.
#
#   tools/full_disk_trial.sh [VELLORAN]
#
# VELLORAN defaults to the release build's. Exits 77 (skipped) where no tmpfs can be
# mounted (not root, or no mount namespaces).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/velloran}
game=$(realpath "$game")
if [ "${FULL_DISK_TRIAL_INSIDE:-}" != 1 ]; then
  if ! unshare -m true 2>/dev/null; then
    echo "no mount namespace: skipped"
    exit 77
  fi
  exec unshare -m env FULL_DISK_TRIAL_INSIDE=1 "$0" "$game"
fi

dir=$(mktemp -d)
trap 'umount "$dir" 2>/dev/null || true; rm -rf "$dir"' EXIT
if ! mount -t tmpfs -o size=256k tmpfs "$dir" 2>/dev/null; then
  echo "cannot mount a tmpfs: skipped"
  exit 77
fi
good='{"coins": 12345, "onboarded": true, "active_creature_id": "pipbit", "last_timestamp": 1799900000,
 "creatures": {"pipbit": {"feeds": 4}, "luma": {"feeds": 9}}}'
printf '%s' "$good" > "$dir/save_game.bak.json"
printf '%s' "${good:0:40}" > "$dir/save_game.json"

# Holds the player's game: coins of at least 12345 and both creatures.
holds_game() {
  python3 - "$1" <<'EOF'
import json, sys
try:
    doc = json.load(open(sys.argv[1]))
except Exception:
    sys.exit(1)
creatures = doc.get("creatures", {})
sys.exit(0 if doc.get("coins", 0) >= 12345 and "pipbit" in creatures and "luma" in creatures else 1)
EOF
}
# Somewhere in the directory a whole file holds it.
game_kept() {
  for file in "$dir"/save_game*.json "$dir"/save_game.json.tmp; do
    [ -f "$file" ] && holds_game "$file" && return 0
  done
  return 1
}

lost=0
for start in 1 2 3; do
  if [ "$start" -lt 3 ]; then
    # Fill what is left, then the rest of the last block.
    dd if=/dev/zero of="$dir/filler" bs=4k 2>/dev/null || true
    dd if=/dev/zero of="$dir/filler2" bs=1 2>/dev/null || true
  else
    rm -f "$dir/filler" "$dir/filler2"
  fi
  status=0
  "$game" --headless --data-dir "$dir" --frames 30 --dt 1 >/dev/null 2>/dev/null || status=$?
  if ! game_kept; then
    echo "start $start (exit $status): the game is gone: $(ls "$dir")"
    lost=$((lost + 1))
  fi
done
if ! holds_game "$dir/save_game.json"; then
  echo "after the third start the save does not hold the game"
  lost=$((lost + 1))
fi
echo "full disk over three starts: $lost losses"
[ "$lost" -eq 0 ]
