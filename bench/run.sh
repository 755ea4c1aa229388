#!/usr/bin/env bash
# Builds the benchmarks in Release and prints, for each row, our time, the
# time of its reference measured in the same run, the ratio, the row's goal
# and whether it is met, the spread of the repeated runs and the peak memory
# of both sides. Times are medians of several runs; the spread is the
# distance from the fastest run to the slowest, as a share of the median.
#
# Every reference that is work inside a process (copies, reads, writes) runs
# in the benchmark program itself, under the same timer as ours, and does the
# same work as its row. The tools (cat, tar, cp) and the start-up rows run as
# processes: they are timed from this shell with $EPOCHREALTIME around the
# command alone; the ratio is against that raw time, and beside it is the
# spawn floor (starting /bin/true under the same timer).
#
# Every row checks what its work made. A row whose work fails, or that could
# not be measured, is marked FAILED and fails the run.
#
# Usage: bash bench/run.sh [repetitions] [build directory]
# BENCH_JOBS: parallel compile jobs (default 2).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build=${2:-"$repo/build-bench"}
# Only a check: the package manager never runs while anything is timed.
bash "$repo/scripts/install-deps.sh" --check
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARQUELL_TESTS=OFF -DTARQUELL_BENCH=ON >/dev/null
ninja -C "$build" -j"${BENCH_JOBS:-2}" tarquell_bench sdl_ttf_reference tarquell_launcher >/dev/null
bench="$build/bench/tarquell_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Median, then spread in percent, of numbers one a line; "-" when there are none.
summary() {
  sort -n | awk '{a[NR] = $1} END {
    if (NR == 0) { print "- -"; exit }
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "%.4f %s\n", m, (m > 0 ? sprintf("%.0f%%", (a[NR] - a[1]) * 100 / m) : "-") }'
}

# The summary of times one a line, or "- -" when a run failed.
checked_summary() {
  local out
  out=$(cat)
  if grep -q FAIL <<<"$out"; then echo "- -"; else summary <<<"$out"; fi
}

# Median wall time in milliseconds of a command run $runs times, its output
# dropped, and the spread. The clock is read by the shell itself, so nothing
# but the command is timed. A failing command makes "- -".
time_command() {
  local i start end
  for ((i = 0; i < runs; ++i)); do
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || { echo "FAIL"; return; }
    end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'
  done | checked_summary
}

# Peak resident memory in MiB of one run of a command.
peak_mib() {
  /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -n 1 | awk '{printf "%.1f", $1 / 1024}'
}

# Measures one of our benchmarks once, in this shell: measured[name] is its
# median wall time in milliseconds and the spread of its repetitions, and
# measured[cpu:name] the same of its CPU time, or "- -" when it is not there
# or any repetition reported an error.
declare -A measured
measure() {
  local name=$1 out
  [[ -n "${measured[$name]:-}" ]] && return
  out=$("$bench" --benchmark_filter="^$name\$" --benchmark_repetitions="$runs" --benchmark_format=csv 2>/dev/null |
    awk -F, -v n="\"$name\"" '
      NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "error_occurred") e = i; next }
      $1 == n {
        if (e && $e == "true") { print "FAIL"; exit }
        t = $3; c = $4; u = $5; gsub(/"/, "", u)
        f = 1; if (u == "ns") f = 1e-6; else if (u == "us") f = 1e-3; else if (u == "s") f = 1e3
        print t * f, c * f }' || true)
  if [[ -z "$out" ]] || grep -q FAIL <<<"$out"; then
    measured[$name]="- -"
    measured[cpu:$name]="- -"
  else
    measured[$name]=$(awk '{print $1}' <<<"$out" | summary)
    measured[cpu:$name]=$(awk '{print $2}' <<<"$out" | summary)
  fi
}

bench_peak() {
  peak_mib "$bench" --benchmark_filter="^$1\$" --benchmark_min_time=0.05
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b <= 0) print "-"; else printf "%.2f", a / b }'; }
# Whether a ratio is within its goal (the largest ratio the row may have).
met() { awk -v r="$1" -v g="$2" 'BEGIN { if (r == "-") print "-"; else print (r <= g) ? "yes" : "no" }'; }

header() {
  printf "| %-46s | %10s | %6s | %-40s | %10s | %6s | %6s | %-9s | %6s | %7s | %7s |\n" "work" "ours ms" "spread" \
    "reference" "ref ms" "spread" "ratio" "goal" "met" "our MiB" "ref MiB"
  printf "|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n" "$(printf -- '-%.0s' {1..48})" "$(printf -- '-%.0s' {1..12})" \
    "$(printf -- '-%.0s' {1..8})" "$(printf -- '-%.0s' {1..42})" "$(printf -- '-%.0s' {1..12})" \
    "$(printf -- '-%.0s' {1..8})" "$(printf -- '-%.0s' {1..8})" "$(printf -- '-%.0s' {1..11})" \
    "$(printf -- '-%.0s' {1..8})" "$(printf -- '-%.0s' {1..9})" "$(printf -- '-%.0s' {1..9})"
}

# One row: work, "ours spread", reference, "ref spread", goal ratio, our peak,
# ref peak. A side without a time failed.
line() {
  local ours spread_o ref spread_r r status
  read -r ours spread_o <<<"$2"
  read -r ref spread_r <<<"$4"
  r=$(ratio "$ours" "$ref")
  status=$(met "$r" "$5")
  if [[ "$ours" == "-" || "$ref" == "-" ]]; then
    status="FAILED"
    failures=$((failures + 1))
  fi
  printf "| %-46s | %10s | %6s | %-40s | %10s | %6s | %6s | %-9s | %6s | %7s | %7s |\n" "$1" "$ours" "$spread_o" \
    "$3" "$ref" "$spread_r" "$r" "<= $5x" "$status" "$6" "$7"
}

# A row of two of our benchmarks: the work and its in-process reference.
bench_row() {  # work, our benchmark, reference text, reference benchmark, goal
  measure "$2"
  measure "$4"
  line "$1" "${measured[$2]}" "$3" "${measured[$4]}" "$5" "$(bench_peak "$2")" "$(bench_peak "$4")"
}
# The same with both sides' CPU time (the process's, kernel included).
cpu_row() {  # work, our benchmark, reference text, reference benchmark, goal
  measure "$2"
  measure "$4"
  line "$1" "${measured[cpu:$2]}" "$3" "${measured[cpu:$4]}" "$5" "$(bench_peak "$2")" "$(bench_peak "$4")"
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
echo "Medians of $runs runs (spread: slowest less fastest, of the median); times in milliseconds;"
echo "peak resident memory in MiB. Goal: the largest ratio to the reference the row may have."
echo "Spawn floor (/bin/true under the shell's timer): ${floor% *} ms, spread ${floor#* }, $floor_peak MiB."
echo
header
# The redraw is measured once and set beside both its references.
bench_row "overhead display: full redraw of the start view" BM_OverheadFullRedraw \
  "SDL_BlitScaled of the finished picture" BM_OverheadRedrawSdlBlit 1
bench_row "  the same redraw" BM_OverheadFullRedraw \
  "memcpy of the bytes it puts on screen" BM_OverheadRedrawMemcpy 2
# What the first-person rows spend: the 2x scaled copy alone is about 1.1x
# its memcpy, three fifths of the row. The render before it makes again the
# image calls its frames made when first drawn at their placements (then the
# 741 wall lines were each projected and filled down their columns): the
# walls' cells in runs along the rows (about two fifths of the render), the
# sloped and level lines (a fifth), the background's boxes (a sixth), and
# the check that each frame still holds what it held (a tenth). The image
# is not cleared first: the background's boxes paint all of it.
bench_row "first-person render and display (wall lines)" BM_FirstPersonRender \
  "memcpy of the bytes it puts on screen" BM_FirstPersonMemcpy 2
bench_row "first-person render into the image (lines)" BM_FirstPersonRenderImage \
  "memcpy of the bytes it puts on screen" BM_FirstPersonMemcpy 2
# What the text rows spend when they were written: the glyphs' rows copied
# cell by cell, eight pixels each, 85-89% of their time.
bench_row "text console: a wrapped page printed (glyph rows)" BM_TextConsolePrintPage \
  "memcpy of the page's pixels" BM_TextConsolePageMemcpy 2
bench_row "text console: a short line printed, scrolling" BM_TextConsolePrintLine \
  "memcpy of the page's pixels" BM_TextConsolePageMemcpy 0.5
bench_row "text console: full repaint of the page" BM_TextConsoleRedraw \
  "memcpy of the page's pixels" BM_TextConsolePageMemcpy 2
# Play: the demo's keys handed to the game one unit of work at a time; a map
# change may sync the disk at most twice (its row fails past that). Where a
# map change's time went when these rows were written: about 60% of its CPU
# time in the kernel (staging and committing the save: per change about 80
# looks at a name, 28 opens, 7 links, 7 deletes, 5.5 renames; and the load's
# opens); of its instructions (1.65 million, 5.9 plain steps) the new map
# drawn whole 40%, the console scrolling at each line printed apart 21%, the
# save written 15%.
# Where a plain step's time goes: of its instructions (about 0.29 million)
# the one redraw half, the status panel and the console's scroll a fifth
# each; the Vale's turn script gives the party its ground from a script file
# parsed once (a parse a turn cost 0.6 million instructions, and a second
# redraw for the tile the party already had 0.1 million). The machine's
# calls are dearer than the instructions: the script file's look-up and
# read take seven, where resolving its path took twenty-three.
bench_row "a plain step on the Vale: walk, turn, redraw" BM_PlainStep \
  "SDL_BlitScaled of the finished picture" BM_OverheadRedrawSdlBlit 2
cpu_row "map change at the gate, CPU (60% kernel)" BM_MapChange "a plain step on the Vale, CPU" BM_PlainStep 3
bench_row "  the same, wall (and the save's two syncs)" BM_MapChange "a plain step on the Vale" BM_PlainStep 3
# Where a load's time goes: seven tenths is the system's calls (an open, a
# status, a read and a close for each of some 380 files, as many as the
# reference makes; the misses are the running save's copies of the five
# maps, each looked up whole before the data set's), the rest the readers'
# 6.7 million instructions: the tile sets three tenths (266 frames, each read,
# copied and filed), the vector sets a fifth (680 boxes, each a record of its
# own), the scripts a seventh, the definitions and the triggers a tenth each,
# and allocation a fifth across them all. A number its field keeps as written
# is judged from the value stored, not read twice, and up to eighteen digits
# are read without the overflow check.
bench_row "loading every definition file, map and tile" BM_LoadDemoData \
  "read() of the same files, in process" BM_LoadDemoDataRead 1.5
# Each save row twice: beside the system's calls alone, then beside the same
# calls writing as the engine must (each file under a temporary name renamed
# into place, the result synced), which is what the first row's difference
# is spent on.
safe_text="the same, renamed into place, synced"
for n in 100 2000; do
  bench_row ".cf pack of a save directory ($n files)" "BM_CombinedFilePack/$n" \
    "list, open, read + write, 256 KiB buffer" "BM_PackReference/$n" 1.5
  bench_row "  the same; the cost: the file synced" "BM_CombinedFilePack/$n" "$safe_text" "BM_PackSafeReference/$n" 1.5
  bench_row ".cf unpack of a save directory ($n files)" "BM_CombinedFileUnpack/$n" \
    "read, openat + write, 256 KiB buffer" "BM_UnpackReference/$n" 1.5
  bench_row "  the same; the cost: renames, one sync" "BM_CombinedFileUnpack/$n" "$safe_text" \
    "BM_UnpackSafeReference/$n" 1.5
  bench_row "named save as a directory copy ($n files)" "BM_NamedSaveDirectoryCopy/$n" \
    "list, openat, read + write, 256 KiB buffer" "BM_CopyReference/$n" 1.5
  bench_row "  the same; the cost: renames, one sync" "BM_NamedSaveDirectoryCopy/$n" "$safe_text" \
    "BM_CopySafeReference/$n" 1.5
done

echo
echo "The same work beside the tools that do it, each started as a process; the"
echo "ratio is against the tool's raw time, the spawn floor beside it."
echo
header
tool_row() {  # work, our benchmark, tool text, "tool ms spread", tool peak
  measure "$2"
  line "$1" "${measured[$2]}" "$3" "$4" 1 "$(bench_peak "$2")" "$5"
}
cat_files=("$repo"/data/DATA1/*.til "$repo"/data/DATA1/*.map "$repo"/data/DATA1/*.dat)
tool_row "loading every definition file, map and tile" BM_LoadDemoData "cat of the same files" \
  "$(time_command cat "${cat_files[@]}")" "$(peak_mib cat "${cat_files[@]}")"
# Median and spread of a command run $runs times, each in a directory of its
# own made beforehand and outside the timer: the command is given it last.
time_fresh() {  # prefix, command...
  local prefix=$1 i start end
  shift
  for ((i = 0; i < runs; ++i)); do
    start=$EPOCHREALTIME
    "$@" "$prefix-$i" >/dev/null 2>&1 || { echo FAIL; return; }
    end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'
  done | checked_summary
}
untar() { tar xf "$work/ref.tar" -C "$1"; }
for n in 100 2000; do
  save="$work/save$n"
  tool_row ".cf pack ($n files)" "BM_CombinedFilePack/$n" "tar cf" \
    "$(time_command tar cf "$work/ref.tar" -C "$save" .)" "$(peak_mib tar cf "$work/ref.tar" -C "$save" .)"
  for ((i = 0; i < runs; ++i)); do mkdir -p "$work/untar$n-$i"; done
  mkdir -p "$work/untar$n-peak"
  tool_row ".cf unpack ($n files; renames, a sync)" "BM_CombinedFileUnpack/$n" "tar xf" \
    "$(time_fresh "$work/untar$n" untar)" \
    "$(peak_mib tar xf "$work/ref.tar" -C "$work/untar$n-peak")"
  tool_row "directory copy ($n files; renames, a sync)" "BM_NamedSaveDirectoryCopy/$n" "cp -r" \
    "$(time_fresh "$work/cp$n" cp -r "$save")" "$(peak_mib cp -r "$save" "$work/cp$n-peak")"
  rm -rf "$work"/untar$n-* "$work"/cp$n-*
done

echo
echo "Start-up, both sides started as processes under the same timer (spawn floor ${floor% *} ms):"
echo
start=$(time_command "$launcher" --headless --chdir "$game" --keys "$work/quit.keys")
ref=$(SDL_VIDEODRIVER=dummy time_command "$build/bench/sdl_ttf_reference")
header
line "headless engine: start to title screen, quit" "$start" "SDL window + one SDL2_ttf line" "$ref" 2 \
  "$(peak_mib "$launcher" --headless --chdir "$game" --keys "$work/quit.keys")" \
  "$(SDL_VIDEODRIVER=dummy peak_mib "$build/bench/sdl_ttf_reference")"

echo
echo "Time per file, 2,000 files beside 100:"
for row in BM_CombinedFilePack BM_CombinedFileUnpack BM_NamedSaveDirectoryCopy; do
  read -r s _ <<<"${measured[$row/100]}"
  read -r l _ <<<"${measured[$row/2000]}"
  awk -v name="$row" -v s="$s" -v l="$l" 'BEGIN {
    if (s == "-" || l == "-") { printf "  %-26s -\n", name; exit }
    printf "  %-26s %8.4f ms a file at 100, %8.4f at 2000: %.2fx\n", name, s / 100, l / 2000, (l / 2000) / (s / 100) }'
done
if ((failures)); then
  echo
  echo "FAILED: $failures rows did not measure their work"
  exit 1
fi
