#!/usr/bin/env bash
# Builds and runs every test: the unit and end-to-end tests, the same again
# with the address and undefined-behaviour sanitizers, and each fuzzer for a
# few seconds on its seed corpus.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bash "$repo/scripts/install-deps.sh"
jobs=$(nproc)
export SDL_AUDIODRIVER=dummy

run_suite() {  # build directory, extra cmake options...
  local build=$1; shift
  cmake -S "$repo" -B "$build" -G Ninja -DTARQUELL_WERROR=ON "$@" >/dev/null
  ninja -C "$build"
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
}

echo "== unit and end-to-end tests"
run_suite "$repo/build-test" -DCMAKE_BUILD_TYPE=Debug

echo "== the same with sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$repo/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTARQUELL_SANITIZE=ON

echo "== fuzzers"
fuzz="$repo/build-fuzz"
CC=clang CXX=clang++ cmake -S "$repo" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARQUELL_TESTS=OFF -DTARQUELL_FUZZ=ON >/dev/null
ninja -C "$fuzz"
shopt -s nullglob
for target in "$fuzz"/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus=$(mktemp -d)
  [[ -d "$repo/fuzz/corpus/$name" ]] && cp -r "$repo/fuzz/corpus/$name/." "$corpus/"
  echo "-- $name"
  (cd "$(mktemp -d)" && "$target" -max_total_time=10 -rss_limit_mb=2048 "$corpus" 2>&1 | tail -n 2)
  rm -rf "$corpus"
done
echo "all tests passed"
