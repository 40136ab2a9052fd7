#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test;
# builds the game as players get it (the optimised build, its install tree and its .deb)
# and tests that; then fuzzes the save loader briefly when clang's fuzzer runtime is present;
# then cross-builds the game for arm64 and runs its tests under qemu-user; then builds the
# game for the browser and plays it in headless Chromium.
# VELLORAN_JOBS=N limits the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh --arm64 --web

# Every file says under which licence it is (.reuse/dep5, LICENSES/).
reuse lint --quiet || { reuse lint | tail -n 20; exit 1; }
# One code style for the C++ (.clang-format); tools/format.sh without --check applies it.
tools/format.sh --check

# Every build below treats warnings as errors (VELLORAN_WERROR).
jobs=${VELLORAN_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset debug -DVELLORAN_WERROR=ON >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
# Once more on the portable pixel loops, which machines with AVX2 would otherwise never run:
# every test program that draws (the rest never reach the pixel code), each in one process.
printf '%s\n' app/app_tests figures/figures_tests toolkit/toolkit_tests ui/collect_tests \
    ui/page_tests ui/ui_tests |
  VELLORAN_RASTER=portable xargs -P "$jobs" -I{} sh -c \
    './build/debug/tests/{} --gtest_brief=1 >/dev/null 2>&1 || { echo "portable loops: {} failed"; ./build/debug/tests/{} --gtest_brief=1; exit 1; }'
echo "portable loops: every drawing test passed"

# The optimised build with gcc (so its warnings are seen too), then the install tree, the
# window icon and the .deb built from it.
cmake --preset release -DVELLORAN_WERROR=ON >/dev/null
cmake --build --preset release -j "$jobs"
ctest --test-dir build/release -j "$jobs" --output-on-failure

fuzz_runtime=$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null || true)
if command -v clang++ >/dev/null && [ -f "$fuzz_runtime" ]; then
  cmake --preset fuzz -DVELLORAN_WERROR=ON >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target save_fuzz play_fuzz
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' EXIT
  # Fuzz in memory when possible: every input writes a save file with fsync.
  scratch=/dev/shm
  [ -d "$scratch" ] && [ -w "$scratch" ] || scratch=${TMPDIR:-/tmp}
  # The loader and the save: many quick inputs. Then play a day and a day away on
  # fewer inputs, since each one simulates up to twelve hours of catch-up twice.
  # The two run side by side; each prints its last line, or its report on a failure.
  # Inputs reach 128 kB, deep enough to nest past any recursion limit.
  fuzzers=()
  for run in "save_fuzz 20000" "play_fuzz 1000"; do
    set -- $run
    mkdir -p "$corpus/$1" && cp tests/fuzz/corpus/* "$corpus/$1"/
    TMPDIR=$scratch ./build/fuzz/tests/fuzz/$1 -runs=$2 -max_len=131072 \
      -dict=tests/fuzz/json.dict "$corpus/$1" >"$corpus/$1.log" 2>&1 &
    fuzzers+=("$1:$!")
  done
  failed=0
  for fuzzer in "${fuzzers[@]}"; do
    name=${fuzzer%%:*}
    if wait "${fuzzer#*:}"; then
      tail -n 1 "$corpus/$name.log"
    else
      echo "$name failed:"
      grep -v "^#" "$corpus/$name.log"
      failed=1
    fi
  done
  [ "$failed" -eq 0 ]
  # The reader against Python's json module on all the fuzzer kept.
  python3 tests/fuzz/json_differential.py build/release/tools/json_canon/json_canon "$corpus/save_fuzz"
else
  echo "clang's libFuzzer runtime not found: skipping the fuzz run"
fi

# The game for arm64 phones and boards: the optimised cross build, its tests and benchmarks'
# smoke runs under qemu-user, its pictures against the native release game's
# (cross_renders_match_native) and its .deb, built by cpack and checked by lintian
# (package_deb).
arm64_start=$SECONDS
cmake --preset arm64 -DVELLORAN_WERROR=ON >/dev/null
cmake --build --preset arm64 -j "$jobs"
ctest --preset arm64 -j "$jobs"
echo "arm64 build and tests: $((SECONDS - arm64_start)) s"

# The game for the browser: Debian's emscripten against the libraries built from Debian's
# sources (cached outside the tree by scripts/web-deps.sh, keyed by their versions: the first
# run on a machine builds them), finished as an installable offline app, then played in
# headless Chromium: the storage under kills, a full quota and refused storage
# (web_storage), the offline start and the update (web_offline), a new player's first
# minutes, reload, corrupt save and failed saves (web_app).
web_start=$SECONDS
./scripts/build-web.sh -j "$jobs"
ctest --test-dir build/web -j "$jobs" --output-on-failure
echo "web build and tests: $((SECONDS - web_start)) s"
