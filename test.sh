#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test;
# then fuzzes the save loader briefly when clang's fuzzer runtime is present.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

fuzz_runtime=$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null || true)
if command -v clang++ >/dev/null && [ -f "$fuzz_runtime" ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target save_fuzz play_fuzz
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' EXIT
  # Fuzz in memory when possible: every input writes a save file with fsync.
  scratch=/dev/shm
  [ -d "$scratch" ] && [ -w "$scratch" ] || scratch=${TMPDIR:-/tmp}
  # The loader and the save: many quick inputs; beside it, a day's play and a day away on
  # fewer inputs, since each one simulates up to twelve hours of catch-up twice. Both run at
  # once. Inputs reach 128 kB, deep enough to nest past any recursion limit.
  pids=()
  for run in "save_fuzz 20000" "play_fuzz 1000"; do
    set -- $run
    mkdir -p "$corpus/$1" && cp tests/fuzz/corpus/* "$corpus/$1"/
    TMPDIR=$scratch ./build/fuzz/tests/fuzz/$1 -runs=$2 -max_len=131072 \
      -dict=tests/fuzz/json.dict "$corpus/$1" > "$corpus/$1.log" 2>&1 &
    pids+=($!)
  done
  status=0
  for i in 0 1; do
    wait "${pids[$i]}" || status=1
  done
  for target in save_fuzz play_fuzz; do
    if [ "$status" -ne 0 ]; then cat "$corpus/$target.log"; else tail -n 1 "$corpus/$target.log"; fi
  done
  [ "$status" -eq 0 ]
else
  echo "clang's libFuzzer runtime not found: skipping the fuzz run"
fi
