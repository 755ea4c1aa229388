#!/usr/bin/env bash
# Builds the benchmarks in Release and prints, for each row, our time, the
# time of its reference measured in the same run, the ratio, and the peak
# memory of both sides. Medians of several runs.
#
# Every reference that is work inside a process (copies, reads, writes) runs
# in the benchmark program itself, under the same timer as ours. The tools
# (cat, tar, cp) and the start-up rows run as processes: they are timed from
# this shell with $EPOCHREALTIME around the command alone, and beside them is
# the same time less the spawn floor (the median of starting /bin/true under
# the same timer).
#
# Usage: bash bench/run.sh [repetitions] [build directory]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build=${2:-"$repo/build-bench"}
bash "$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARQUELL_TESTS=OFF -DTARQUELL_BENCH=ON >/dev/null
ninja -C "$build" -j4 tarquell_bench sdl_ttf_reference tarquell_launcher >/dev/null
bench="$build/bench/tarquell_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# Median wall time in milliseconds of a command run $runs times, its output
# dropped. The clock is read by the shell itself, so nothing but the command
# is timed.
time_command() {
  local i start end
  for ((i = 0; i < runs; ++i)); do
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'
  done | median
}

# Peak resident memory in MiB of one run of a command.
peak_mib() {
  /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -n 1 | awk '{printf "%.1f", $1 / 1024}'
}

listed() { "$bench" --benchmark_list_tests | grep -qx "$1"; }

# Median time in milliseconds of one of our benchmarks, or "-" when not built.
bench_ms() {
  local name=$1
  listed "$name" || { echo "-"; return; }
  "$bench" --benchmark_filter="^$name\$" --benchmark_repetitions="$runs" --benchmark_format=csv \
    --benchmark_report_aggregates_only=true 2>/dev/null |
    awk -F, -v n="\"${name}_median\"" '$1 == n {
      t = $3; u = $5; gsub(/"/, "", u)
      if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3
      printf "%.4f", t }'
}

bench_peak() {
  local name=$1
  listed "$name" || { echo "-"; return; }
  peak_mib "$bench" --benchmark_filter="^$name\$" --benchmark_min_time=0.05
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b <= 0) print "-"; else printf "%.2f", a / b }'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; if (d < 0.001) d = 0.001; printf "%.3f", d }'; }

header() {
  printf "| %-46s | %10s | %-40s | %10s | %6s | %8s | %8s |\n" "work" "ours ms" "reference" "ref ms" "ratio" \
    "our MiB" "ref MiB"
  printf "|%s|%s|%s|%s|%s|%s|%s|\n" "$(printf -- '-%.0s' {1..48})" "$(printf -- '-%.0s' {1..12})" \
    "$(printf -- '-%.0s' {1..42})" "$(printf -- '-%.0s' {1..12})" "$(printf -- '-%.0s' {1..8})" \
    "$(printf -- '-%.0s' {1..10})" "$(printf -- '-%.0s' {1..10})"
}

line() {  # work, ours ms, reference, ref ms, our peak, ref peak
  printf "| %-46s | %10s | %-40s | %10s | %6s | %8s | %8s |\n" "$1" "$2" "$3" "$4" "$(ratio "$2" "$4")" "$5" "$6"
}

# A row of two of our benchmarks: the work and its in-process reference.
bench_row() {  # work, our benchmark, reference text, reference benchmark
  line "$1" "$(bench_ms "$2")" "$3" "$(bench_ms "$4")" "$(bench_peak "$2")" "$(bench_peak "$4")"
}

# A save directory of exactly n files: the demo data set's text files (a
# save holds maps, object lists and character files of that kind), then
# padding files of mixed sizes up to n.
make_save_dir() {  # directory, number of files
  local dir=$1 want=$2 i=0 have
  mkdir -p "$dir"
  for file in "$repo"/data/DATA1/*.dat "$repo"/data/DATA1/*.map; do
    [ "$(find "$dir" -type f | wc -l)" -ge "$want" ] && break
    [ -f "$file" ] && cp "$file" "$dir/"
  done
  have=$(find "$dir" -type f | wc -l)
  while [ "$have" -lt "$want" ]; do
    head -c $(((i * 7919) % 12000 + 200)) /dev/urandom >"$dir/pad$i.dat"
    i=$((i + 1))
    have=$((have + 1))
  done
  [ "$(find "$dir" -type f | wc -l)" -eq "$want" ] || { echo "save directory $dir is not $want files" >&2; exit 1; }
}
make_save_dir "$work/save100" 100
make_save_dir "$work/save2000" 2000
export BENCH_SAVE_DIR_100="$work/save100" BENCH_SAVE_DIR_2000="$work/save2000"
export BENCH_SCRATCH_DIR="$work" BENCH_GAME_DIR="$work/game"

game="$work/game"
mkdir -p "$game"
ln -s "$repo/data/DATA1" "$game/DATA1"
printf 'key Q\nkey Y\n' >"$work/quit.keys"
launcher="$build/src/tarquell"

floor=$(time_command /bin/true)
floor_peak=$(peak_mib /bin/true)

echo
echo "Medians of $runs runs; times in milliseconds; peak resident memory in MiB."
echo "Spawn floor (/bin/true under the shell's timer): $floor ms, $floor_peak MiB."
echo
header
bench_row "overhead display: full redraw of the start view" BM_OverheadFullRedraw \
  "memcpy of the bytes it puts on screen" BM_OverheadRedrawMemcpy
bench_row "overhead display: full redraw of the start view" BM_OverheadFullRedraw \
  "SDL_BlitScaled of the same picture" BM_OverheadRedrawSdlBlit
bench_row "first-person render and display of the dungeon" BM_FirstPersonRender \
  "memcpy of the image bytes" BM_FirstPersonMemcpy
bench_row "first-person render into the image" BM_FirstPersonRenderImage \
  "memcpy of the image bytes" BM_FirstPersonMemcpy
bench_row "text console: a wrapped page printed" BM_TextConsolePrintPage \
  "memcpy of the page's pixels" BM_TextConsolePageMemcpy
bench_row "text console: full repaint of the page" BM_TextConsoleRedraw \
  "memcpy of the page's pixels" BM_TextConsolePageMemcpy
# Our times of the file rows, kept for the tool table and the per-file figures.
declare -A ours
ours[load]=$(bench_ms BM_LoadDemoData)
line "loading every definition file, map and tile" "${ours[load]}" "read() of the same files, in process" \
  "$(bench_ms BM_LoadDemoDataRead)" "$(bench_peak BM_LoadDemoData)" "$(bench_peak BM_LoadDemoDataRead)"
for n in 100 2000; do
  ours[pack$n]=$(bench_ms "BM_CombinedFilePack/$n")
  ours[unpack$n]=$(bench_ms "BM_CombinedFileUnpack/$n")
  ours[copy$n]=$(bench_ms "BM_NamedSaveDirectoryCopy/$n")
  line ".cf pack of a save directory ($n files)" "${ours[pack$n]}" "read + write of each file, in process" \
    "$(bench_ms "BM_PackReference/$n")" "$(bench_peak "BM_CombinedFilePack/$n")" "$(bench_peak "BM_PackReference/$n")"
  line ".cf unpack of a save directory ($n files)" "${ours[unpack$n]}" "read + create + write, in process" \
    "$(bench_ms "BM_UnpackReference/$n")" "$(bench_peak "BM_CombinedFileUnpack/$n")" \
    "$(bench_peak "BM_UnpackReference/$n")"
  line "named save as a directory copy ($n files)" "${ours[copy$n]}" "read + create + write, in process" \
    "$(bench_ms "BM_CopyReference/$n")" "$(bench_peak "BM_NamedSaveDirectoryCopy/$n")" \
    "$(bench_peak "BM_CopyReference/$n")"
done

echo
echo "The same work beside the tools that do it, each started as a process:"
echo "raw time, and time less the spawn floor."
echo
printf "| %-44s | %10s | %-24s | %10s | %10s | %6s | %8s |\n" "work" "ours ms" "tool" "tool ms" \
  "tool-floor" "ratio" "tool MiB"
printf "|%s|%s|%s|%s|%s|%s|%s|\n" "$(printf -- '-%.0s' {1..46})" "$(printf -- '-%.0s' {1..12})" \
  "$(printf -- '-%.0s' {1..26})" "$(printf -- '-%.0s' {1..12})" "$(printf -- '-%.0s' {1..12})" \
  "$(printf -- '-%.0s' {1..8})" "$(printf -- '-%.0s' {1..10})"
tool_row() {  # work, ours ms, tool text, tool ms, tool peak
  local net
  net=$(minus "$4" "$floor")
  printf "| %-44s | %10s | %-24s | %10s | %10s | %6s | %8s |\n" "$1" "$2" "$3" "$4" "$net" "$(ratio "$2" "$net")" "$5"
}
cat_files=("$repo"/data/DATA1/*.til "$repo"/data/DATA1/*.map "$repo"/data/DATA1/*.dat)
tool_row "loading every definition file, map and tile" "${ours[load]}" "cat of the same files" \
  "$(time_command cat "${cat_files[@]}")" "$(peak_mib cat "${cat_files[@]}")"
for n in 100 2000; do
  save="$work/save$n"
  tool_row ".cf pack ($n files)" "${ours[pack$n]}" "tar cf" \
    "$(time_command tar cf "$work/ref.tar" -C "$save" .)" "$(peak_mib tar cf "$work/ref.tar" -C "$save" .)"
  # Each tar xf and cp -r writes into a directory of its own, made beforehand
  # and outside the timer.
  for ((i = 0; i < runs; ++i)); do mkdir -p "$work/untar$n-$i"; done
  untar_ms=$(for ((i = 0; i < runs; ++i)); do
    start=$EPOCHREALTIME
    tar xf "$work/ref.tar" -C "$work/untar$n-$i"
    end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'
  done | median)
  mkdir -p "$work/untar$n-peak"
  tool_row ".cf unpack ($n files)" "${ours[unpack$n]}" "tar xf" "$untar_ms" \
    "$(peak_mib tar xf "$work/ref.tar" -C "$work/untar$n-peak")"
  cp_ms=$(for ((i = 0; i < runs; ++i)); do
    start=$EPOCHREALTIME
    cp -r "$save" "$work/cp$n-$i"
    end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'
  done | median)
  tool_row "named save as a directory copy ($n files)" "${ours[copy$n]}" "cp -r" \
    "$cp_ms" "$(peak_mib cp -r "$save" "$work/cp$n-peak")"
  rm -rf "$work"/untar$n-* "$work"/cp$n-*
done

echo
echo "Start-up, both sides started as processes under the same timer:"
echo
start_ms=$(time_command "$launcher" --headless --chdir "$game" --keys "$work/quit.keys")
ref_ms=$(SDL_VIDEODRIVER=dummy time_command "$build/bench/sdl_ttf_reference")
header
line "headless engine: start to title screen, quit" "$start_ms" "SDL window + one SDL2_ttf line" "$ref_ms" \
  "$(peak_mib "$launcher" --headless --chdir "$game" --keys "$work/quit.keys")" \
  "$(SDL_VIDEODRIVER=dummy peak_mib "$build/bench/sdl_ttf_reference")"
line "  the same, less the spawn floor" "$(minus "$start_ms" "$floor")" "  the same, less the spawn floor" \
  "$(minus "$ref_ms" "$floor")" "" ""

echo
echo "Time per file, 2,000 files beside 100:"
for work in pack unpack copy; do
  awk -v name="$work" -v s="${ours[${work}100]}" -v l="${ours[${work}2000]}" 'BEGIN {
    if (s == "-" || l == "-") { printf "  %-8s -\n", name; exit }
    printf "  %-8s %8.4f ms a file at 100, %8.4f at 2000: %.2fx\n", name, s / 100, l / 2000, (l / 2000) / (s / 100) }'
done
echo
echo "Rows with '-' measure work that is not built yet."
