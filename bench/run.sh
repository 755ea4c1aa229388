#!/usr/bin/env bash
# Builds the benchmarks in Release and prints, for each row, our time, the
# time of its reference measured in the same run, the ratio, and peak memory.
# Medians of several runs. Usage: bash bench/run.sh [repetitions]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
bash "$repo/scripts/install-deps.sh"
build="$repo/build-bench"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARQUELL_TESTS=OFF -DTARQUELL_BENCH=ON >/dev/null
ninja -C "$build" tarquell_bench sdl_ttf_reference tarquell_launcher >/dev/null
bench="$build/bench/tarquell_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# Median wall time in milliseconds of a command run $runs times.
time_command() {
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "scale=3; ($end - $start) / 1000000" | bc
  done | median
}

# Peak resident memory in MiB of one run of a command.
peak_mib() {
  /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -n 1 | awk '{printf "%.1f", $1 / 1024}'
}

# Median time in milliseconds of one of our benchmarks, or "-" when not built.
our_ms() {
  local name=$1
  "$bench" --benchmark_list_tests | grep -qx "$name" || { echo "-"; return; }
  "$bench" --benchmark_filter="^$name\$" --benchmark_repetitions="$runs" --benchmark_format=csv \
    --benchmark_report_aggregates_only=true 2>/dev/null |
    awk -F, -v n="\"${name}_median\"" '$1 == n {
      t = $3; u = $5; gsub(/"/, "", u)
      if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3
      printf "%.4f", t }'
}

our_peak() {
  local name=$1
  "$bench" --benchmark_list_tests | grep -qx "$name" || { echo "-"; return; }
  peak_mib "$bench" --benchmark_filter="^$name\$" --benchmark_min_time=0.05
}

row() {  # work, ours ms, reference name, reference ms, peak
  local ratio="-"
  if [[ "$2" != "-" && "$4" != "-" ]]; then ratio=$(awk -v a="$2" -v b="$4" 'BEGIN { printf "%.2f", a / b }'); fi
  printf "| %-52s | %12s | %-30s | %12s | %7s | %9s |\n" "$1" "$2" "$3" "$4" "$ratio" "$5"
}

# A save directory the size of a real one: the demo's data set, padded to
# about a hundred files.
save="$work/save"
mkdir -p "$save"
cp -r "$repo/data/DATA1/." "$save/" 2>/dev/null || true
i=0
while [ "$(find "$save" -type f | wc -l)" -lt 100 ]; do
  head -c $(( (i * 7919) % 12000 + 200 )) /dev/urandom > "$save/pad$i.dat"
  i=$((i + 1))
done
export BENCH_SAVE_DIR="$save" BENCH_SCRATCH_DIR="$work" BENCH_GAME_DIR="$work/game"

# The headless engine from start to the title screen and out again.
game="$work/game"
mkdir -p "$game"
ln -s "$repo/data/DATA1" "$game/DATA1"
printf 'key Q\nkey Y\n' > "$work/quit.keys"
launcher="$build/src/tarquell"

echo
echo "Medians of $runs runs; times in milliseconds; peak memory of our side in MiB."
printf "| %-52s | %12s | %-30s | %12s | %7s | %9s |\n" "work" "ours" "reference" "ref" "ratio" "peak MiB"
printf "|%s|%s|%s|%s|%s|%s|\n" "$(printf -- '-%.0s' {1..54})" "$(printf -- '-%.0s' {1..14})" \
  "$(printf -- '-%.0s' {1..32})" "$(printf -- '-%.0s' {1..14})" "$(printf -- '-%.0s' {1..9})" "$(printf -- '-%.0s' {1..11})"

row "overhead display: full redraw of the start view" "$(our_ms BM_OverheadFullRedraw)" \
  "memcpy of the same bytes" "$(our_ms BM_OverheadRedrawMemcpy)" "$(our_peak BM_OverheadFullRedraw)"
row "overhead display: full redraw" "$(our_ms BM_OverheadFullRedraw)" \
  "SDL_BlitScaled of the picture" "$(our_ms BM_OverheadRedrawSdlBlit)" "$(our_peak BM_OverheadFullRedraw)"
row "first-person render of the dungeon (256x128)" "$(our_ms BM_FirstPersonRender)" \
  "memcpy of the image bytes" "$(our_ms BM_FirstPersonMemcpy)" "$(our_peak BM_FirstPersonRender)"
row "text console: wrapped page and full redraw" "$(our_ms BM_TextConsolePrintPageAndRedraw)" \
  "memcpy of the ring" "$(our_ms BM_TextConsoleRingMemcpy)" "$(our_peak BM_TextConsolePrintPageAndRedraw)"
cat_ms=$(time_command bash -c "cat '$repo'/data/DATA1/*.til '$repo'/data/DATA1/*.map '$repo'/data/DATA1/*.dat > /dev/null")
row "loading every definition file, map and tile of DATA1" "$(our_ms BM_LoadDemoData)" \
  "cat of the same files" "$cat_ms" "$(our_peak BM_LoadDemoData)"
tar_c=$(time_command tar cf "$work/ref.tar" -C "$save" .)
row ".cf pack of a save directory (100 files)" "$(our_ms BM_CombinedFilePack)" "tar cf" "$tar_c" \
  "$(our_peak BM_CombinedFilePack)"
mkdir -p "$work/untar"
tar_x=$(time_command tar xf "$work/ref.tar" -C "$work/untar")
row ".cf unpack of a save directory" "$(our_ms BM_CombinedFileUnpack)" "tar xf" "$tar_x" \
  "$(our_peak BM_CombinedFileUnpack)"
cp_ms=$(time_command bash -c "rm -rf '$work/cpcopy' && cp -r '$save' '$work/cpcopy'")
row "named save as a directory copy" "$(our_ms BM_NamedSaveDirectoryCopy)" "cp -r" "$cp_ms" \
  "$(our_peak BM_NamedSaveDirectoryCopy)"
start_ms=$(time_command "$launcher" --headless --chdir "$game" --keys "$work/quit.keys")
ref_ms=$(SDL_VIDEODRIVER=dummy time_command "$build/bench/sdl_ttf_reference")
row "headless engine: start to title screen, quit" "$start_ms" "SDL window + one SDL2_ttf line" "$ref_ms" \
  "$(peak_mib "$launcher" --headless --chdir "$game" --keys "$work/quit.keys")"
echo
echo "Rows with '-' measure work that is not built yet."
