#!/usr/bin/env bash
# The long kill -9 trial of the save: a game saving without pause is killed at a random
# moment, RUNS times over, and after each kill the next start must load a whole save that
# holds at least the coins of the one before.
#
#   tools/kill_trial.sh [RUNS] [SAVE_CHURN]
#
# RUNS defaults to 1000; SAVE_CHURN to the release build's, else the debug build's.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000}
churn=${2:-}
if [ -z "$churn" ]; then
  for candidate in build/release/tools/save_churn/save_churn build/debug/tools/save_churn/save_churn; do
    if [ -x "$candidate" ]; then churn=$candidate; break; fi
  done
fi
if [ -z "$churn" ] || [ ! -x "$churn" ]; then
  echo "save_churn not found: build it first (cmake --build --preset release --target save_churn)" >&2
  exit 2
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
coins=0
lost=0
for ((run = 1; run <= runs; run++)); do
  ready="$dir/ready"
  rm -f "$ready"
  "$churn" "$dir/user" > "$ready" 2>/dev/null &
  pid=$!
  until grep -q ready "$ready" 2>/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null; then echo "run $run: save_churn stopped by itself" >&2; exit 1; fi
    sleep 0.002
  done
  sleep "0.0$(printf '%02d' $((RANDOM % 60)))"
  if ! kill -9 "$pid" 2>/dev/null; then echo "run $run: save_churn stopped by itself" >&2; exit 1; fi
  wait "$pid" 2>/dev/null || true
  if ! now=$("$churn" --check "$dir/user" 2>"$dir/why"); then
    echo "run $run: the save did not load cleanly: $(cat "$dir/why")" >&2
    lost=$((lost + 1))
    continue
  fi
  if [ "$now" -lt "$coins" ]; then
    echo "run $run: coins went back from $coins to $now" >&2
    lost=$((lost + 1))
  fi
  coins=$now
done
echo "$runs kill -9 runs: $lost saves lost or damaged; the last save held $coins coins"
[ "$lost" -eq 0 ]
