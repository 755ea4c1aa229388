#!/usr/bin/env bash
# Builds and runs every test, in one build: clang with the address and
# undefined-behaviour sanitizers, every report fatal, the engine also
# instrumented for the fuzzers. The stages:
#   build     the engine, the launcher, the test programs and the fuzz targets,
#             and the homes' check (tests/homes): each field of the game's state
#             that has a home is written nowhere else, in any source or header
#   tests     every unit and end-to-end test, the short soak, the planted
#             fault and the planted writes of every homed field from every
#             layer, under the sanitizers (leaks included)
#   fuzzers   the planted fault must fail a fuzz run, the script target
#             must find its planted faults and the key-stream target its own
#             (each within 10 minutes, each from a seed that reaches it), then each
#             fuzz target runs a few seconds on its corpus (the script target
#             a minute, the data target half of one)
# Each stage prints how long it took. No stage can hang: ctest stops a test
# after 300 s, and every fuzz run has a wall-clock limit.
#
# TARQUELL_CHECK_BUILD: the build directory (default: build-check in the
# repository). The benchmarks are built and run by bench/run.sh.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bash "$repo/scripts/install-deps.sh"
jobs=$(nproc)
build=${TARQUELL_CHECK_BUILD:-$repo/build-check}
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

started=$SECONDS
stage_started=$SECONDS
stage_done() {  # name
  echo "-- $1: $((SECONDS - stage_started)) s"
  stage_started=$SECONDS
}

# ccache, where it is installed, makes a second run from the same tree cheap.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# -O0 with line tables only: the quickest build whose sanitizer reports
# still name file and line. lld links the programs in a fraction of the
# time, and test programs that are not position-independent start in a
# quarter of it; the tests run in shards, so a program starts some
# hundred times instead of two thousand.
echo "== build"
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=lld -no-pie" -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
  -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld -DTARQUELL_TEST_SHARDS=12 \
  -DTARQUELL_WERROR=ON -DTARQUELL_SANITIZE=ON -DTARQUELL_FUZZ=ON -DTARQUELL_TESTS=ON "${launcher[@]}" >/dev/null
ninja -C "$build"
stage_done build

echo "== unit and end-to-end tests, under the sanitizers"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 | tee "$build/ctest.log"
# A shard passes many test cases: count those, and every other test as one.
log="$build/Testing/Temporary/LastTest.log"
cases=$(grep -Eho '^\[  PASSED  \] [0-9]+ test' "$log" | grep -Eo '[0-9]+' | awk '{n += $1} END {print n + 0}')
programs=$(grep -Ec '^\[  PASSED  \] [0-9]+ test' "$log" || true)
total=$(grep -Eo 'tests failed out of [0-9]+' "$build/ctest.log" | grep -Eo '[0-9]+$' || echo 0)
passed=$((cases + total - programs))
stage_done tests

echo "== fuzzers"
# The planted faults of the script and key-stream targets must each be found
# within 10 minutes. Each has a seed that reaches it (or, for the trigger
# planted in the demo, a search from the one start point beside it), so a
# run that finds nothing is a fault of the checks, not bad luck: the
# overflow's open search alone took up to 607 s on two cores and is left to
# the long runs of scripts/fuzz.sh.
FUZZ_BUILD=$build FUZZ_PLANTED_SECONDS=600 bash "$repo/scripts/fuzz.sh" 5 | tee "$build/fuzz.log"
passed=$((passed + $(grep -c '^ok ' "$build/fuzz.log")))
stage_done fuzzers

echo "-- all: $((SECONDS - started)) s"
echo "tests: $passed passed, 0 failed"
