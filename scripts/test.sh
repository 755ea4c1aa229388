#!/usr/bin/env bash
# Builds and runs every test: the unit and end-to-end tests, the same again
# with the address and undefined-behaviour sanitizers, and each fuzzer for a
# few seconds on its seed corpus.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bash "$repo/scripts/install-deps.sh"
jobs=$(nproc)
export SDL_AUDIODRIVER=dummy

passed=0
run_suite() {  # build directory, extra cmake options...
  local build=$1; shift
  cmake -S "$repo" -B "$build" -G Ninja -DTARQUELL_WERROR=ON "$@" >/dev/null
  ninja -C "$build"
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 | tee "$build/ctest.log"
  local count
  count=$(grep -Eo 'tests failed out of [0-9]+' "$build/ctest.log" | grep -Eo '[0-9]+$' || echo 0)
  passed=$((passed + count))
}

echo "== unit and end-to-end tests"
# The benchmarks are built here so that they keep compiling; bench/run.sh runs them.
run_suite "$repo/build-test" -DCMAKE_BUILD_TYPE=Debug -DTARQUELL_BENCH=ON

echo "== the same with sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$repo/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTARQUELL_SANITIZE=ON

echo "== fuzzers"
mkdir -p "$repo/build-fuzz"
bash "$repo/scripts/fuzz.sh" 5 | tee "$repo/build-fuzz/fuzz.log"
passed=$((passed + $(grep -c '^ok ' "$repo/build-fuzz/fuzz.log")))
echo "tests: $passed passed, 0 failed"
