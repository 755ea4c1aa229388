#!/usr/bin/env bash
# Builds every libFuzzer target with ASan and UBSan and runs each for the given
# seconds (default 60), several at once, seeded from fuzz/corpus/<target>/.
# A crash, a sanitizer report or an input slower than 1 s fails the run; the
# reproducing input is kept in build-fuzz/artifacts/<target>/. FUZZ_JOBS sets how
# many run at once (default: one per core).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
fuzz="$repo/build-fuzz"
CC=clang CXX=clang++ cmake -S "$repo" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARQUELL_TESTS=OFF -DTARQUELL_FUZZ=ON >/dev/null
ninja -C "$fuzz" >/dev/null

run_target() {  # target seconds repo fuzz
  local target=$1 seconds=$2 repo=$3 fuzz=$4
  local name corpus artifacts log
  name=$(basename "$target")
  corpus=$(mktemp -d)
  artifacts="$fuzz/artifacts/$name"
  log="$fuzz/artifacts/$name.log"
  mkdir -p "$artifacts"
  [[ -d "$repo/fuzz/corpus/$name" ]] && cp -r "$repo/fuzz/corpus/$name/." "$corpus/"
  if (cd "$(mktemp -d)" && ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -timeout=1 \
        -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1); then
    echo "ok    $name: $(grep -Eo 'Done [0-9]+ runs' "$log" | tail -n 1)"
  else
    echo "FAIL  $name: see $log; input kept in $artifacts/"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -n 5
    rm -rf "$corpus"
    return 1
  fi
  rm -rf "$corpus"
}
export -f run_target

shopt -s nullglob
targets=("$fuzz"/fuzz/*_fuzz)
echo "== ${#targets[@]} fuzz targets, ${seconds}s each"
printf '%s\n' "${targets[@]}" | xargs -P "${FUZZ_JOBS:-$(nproc)}" -I{} bash -c 'run_target "$@"' _ {} "$seconds" "$repo" "$fuzz"
