#!/usr/bin/env bash
# Builds every libFuzzer target with ASan and UBSan and runs each for the given
# seconds (default 60), several at once. Any sanitizer report, a crash or an
# input slower than 1 s fails the run; the reproducing input is kept in
# <build>/artifacts/<target>/.
#
# Each target starts from the corpus it evolved in earlier runs
# (<build>/corpus/<target>/), its seeds in fuzz/corpus/<target>/ and the demo
# data set's own files that fuzz/data_seeds.txt names for it; what it finds is
# merged back into <build>/corpus/<target>/ with -merge=1.
#
# Before the targets run, a planted signed overflow and a planted heap
# overflow must each fail a run: a fuzz build in which sanitizer reports were
# not fatal, or one built without the address sanitizer, would pass
# everything. Then the script target, built again with planted stand-in
# commands, must find each of its faults (a signed overflow in one command, a
# use after free, a loop no safety stops, a trigger's script handed to the
# trigger of another map after a teleport) within FUZZ_PLANTED_SECONDS each
# (default 240): a planted fault it does not find fails the run.
#
# The targets that play the demo (script_game_fuzz: generated scripts in a
# started game; data_game_fuzz: one definition file mutated, then a fixed
# script; key_stream_fuzz: the demo played by keys from its start points)
# are the widest and slowest: they run 12, 6 and 6 times the given seconds,
# with 10 s for one input (30 s for the key stream, whose start alone plays
# every start point). The key-stream target writes, for every failure, a key
# script that the launcher replays into <build>/artifacts/key_stream_fuzz/.
#
# The key-stream target built with a trigger planted in its copy of the demo
# and six wrong states planted around engine functions (a store's second
# purchase taking no gold, a named save's load dropping an item, a ONCE
# trigger's mark left out of the save, a ONCE trigger that fires again with
# its mark kept, a map change and a load by the load prompt that each take a
# gold piece) must find each within
# FUZZ_PLANTED_SECONDS too. Given 600 s or more, the
# sweep of the demo (tests/sweep/demo_sweep, when the build has the tests)
# then runs whole, in sixteen shares, FUZZ_JOBS at once. The script target's seeds are every script
# of the demo and of the end-to-end tests, encoded by the target itself.
# A failing input of the script target is made readable with
#   TARQUELL_FUZZ_REPRO=DIR <build>/fuzz/script_game_fuzz INPUT
# which writes DIR/DATA1/<the script file> and DIR/repro.keys; copy the
# build's demo data set (<build>/data/DATA1) into a game directory, DIR/DATA1
# over it, and replay with
#   tarquell --headless --chdir GAMEDIR --keys DIR/repro.keys --transcript out.txt
#
# Every run (the planted check, each target, each merge) has a hard limit on
# its wall-clock time: a run still going past it is killed and reported as a
# failure of its target. A report that meets libFuzzer's own alarm while it is
# still being written can leave the process asleep for ever; without this
# limit that hung the whole test command.
#
# FUZZ_JOBS: how many targets run at once (default: one per core).
# FUZZ_BUILD: the build directory (default: build-fuzz in the repository). A
# directory that is already configured with the fuzz targets (the test
# command's one build) is used as it is; only the targets are built in it.
# FUZZ_TARGETS: a space-separated list of target names to run (default: all).
# Temporary directories go under TMPDIR (default /dev/shm when there is one, else /tmp).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
fuzz=${FUZZ_BUILD:-$repo/build-fuzz}
if ! grep -qs '^TARQUELL_FUZZ:BOOL=ON' "$fuzz/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S "$repo" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARQUELL_TESTS=OFF -DTARQUELL_FUZZ=ON >/dev/null
fi
ninja -C "$fuzz" ${FUZZ_NINJA_JOBS:+-j "$FUZZ_NINJA_JOBS"} fuzz_targets >/dev/null

# The targets write their inputs into files under TMPDIR; unless the caller
# chose a place, a memory file system keeps that from timing the disk.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi

# Every report ends the process with a failure (the build adds
# -fno-sanitize-recover=all). No abort_on_error: a report that ends in abort()
# met libFuzzer's timeout alarm while a loaded machine was still writing the
# stack, and the run hung instead of failing.
# Freed memory is kept for reuse, not handed back to the kernel every 5 s: on a
# loaded machine that madvise() alone outlasted the 1 s limit, and inputs of
# a few milliseconds were reported as timeouts. The peak is still bounded by
# -rss_limit_mb.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:allocator_release_to_os_interval_ms=-1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The seeds of one target: its own corpus and the demo data set's files.
collect_seeds() {  # name repo seeds-dir target
  local name=$1 repo=$2 seeds=$3 patterns pattern file
  mkdir -p "$seeds"
  [[ -d "$repo/fuzz/corpus/$name" ]] && cp -r "$repo/fuzz/corpus/$name/." "$seeds/"
  # The game targets make their seeds themselves: the script target encodes
  # the scripts of the demo and the tests, the data target prefixes the files.
  if [[ $name == script_game_* || $name == data_game_* || $name == key_stream_* ]]; then
    TARQUELL_FUZZ_SEEDS="$seeds" TARQUELL_FUZZ_SOURCE="$repo" "$4" >/dev/null 2>&1 || true
  fi
  patterns=$(sed -n "s/^$name:[[:space:]]*//p" "$repo/fuzz/data_seeds.txt")
  for pattern in $patterns; do
    for file in "$repo/data/DATA1/"$pattern; do
      [[ -f "$file" ]] && cp "$file" "$seeds/DATA1-$(basename "$file")"
    done
  done
  return 0
}

# Runs a command under a wall-clock limit of the given seconds; past it the
# command is stopped, and killed 10 s later if it is still there. 124 or 137
# tells that it was stopped.
run_limited() {  # seconds command...
  local limit=$1; shift
  timeout --kill-after=10 "$limit" "$@"
}

# Runs one target; 0 when it ran clean. Its log is <build>/artifacts/<name>.log.
# FUZZ_UNIT_TIMEOUT: libFuzzer's limit for one input, in seconds (default 1).
run_target() {  # target seconds repo fuzz
  local target=$1 seconds=$2 repo=$3 fuzz=$4
  local name kept work artifacts log runs rate status=0 limit code
  local unit=${FUZZ_UNIT_TIMEOUT:-1} lengths=()
  # The game targets start a game for every input.
  case $(basename "$target") in
    script_game_*) seconds=$((seconds * ${FUZZ_SCRIPT_SHARE:-12})); unit=${FUZZ_UNIT_TIMEOUT:-10} ;;
    data_game_*) seconds=$((seconds * ${FUZZ_DATA_SHARE:-6})); unit=${FUZZ_UNIT_TIMEOUT:-10} ;;
    # The inputs may grow to every key an input takes at once, and keep
    # growing while they find nothing new: libFuzzer's length control held
    # them at four actions.
    key_stream_*) seconds=$((seconds * ${FUZZ_KEYS_SHARE:-6})); unit=${FUZZ_UNIT_TIMEOUT:-30}; lengths=(-max_len=193 -len_control=0) ;;
  esac
  # Loading the corpora and printing the last statistics come on top of the
  # fuzzing time; a run over twice that and two minutes more is stuck. The
  # corpus kept from earlier runs is played whole first, whatever the time
  # given: each of its inputs adds its own limit.
  name=$(basename "$target")
  kept="$fuzz/corpus/$name"
  limit=$((2 * seconds + 120 + $(find "$kept" -type f 2>/dev/null | wc -l) * unit))
  artifacts="$fuzz/artifacts/$name"
  log="$fuzz/artifacts/$name.log"
  mkdir -p "$kept" "$artifacts"
  work=$(mktemp -d)
  collect_seeds "$name" "$repo" "$work/seeds" "$target"
  mkdir "$work/new" "$work/cwd"
  # New finds land in the first directory; the kept corpus and the seeds are read only.
  code=0
  (cd "$work/cwd" && TARQUELL_FUZZ_FINDINGS="$artifacts" run_limited "$limit" "$target" -max_total_time="$seconds" -timeout="$unit" -rss_limit_mb=2048 \
        "${lengths[@]}" -print_final_stats=1 -artifact_prefix="$artifacts/" "$work/new" "$kept" "$work/seeds" >"$log" 2>&1) || code=$?
  if ((code == 0)); then
    (cd "$work/cwd" && run_limited "$limit" "$target" -merge=1 "$kept" "$work/new" "$work/seeds" >"$log.merge" 2>&1) ||
      code=$?
    if ((code == 124 || code == 137)); then
      echo "FAIL  $name: merging the new corpus ran past ${limit}s and was killed, see $log.merge"
      status=1
    elif ((code != 0)); then
      echo "WARN  $name: merging the new corpus failed, see $log.merge"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    ((status != 0)) || echo "ok    $name: ${runs:-0} runs, ${rate:-0}/s, corpus $(find "$kept" -type f | wc -l)"
  elif ((code == 124 || code == 137)); then
    echo "FAIL  $name: ran past ${limit}s and was killed (a hang), see $log; inputs in $artifacts/"
    tail -n 5 "$log" || true
    status=1
  else
    echo "FAIL  $name: see $log; input kept in $artifacts/"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -n 5 || true
    status=1
  fi
  rm -rf "$work"
  return $status
}
export -f collect_seeds run_limited run_target

# The proof that a report fails a run: the planted fault must be caught. Its
# limit for one input is long, so that libFuzzer's alarm cannot cut into the
# report while a loaded machine is still writing it; the run still has to end
# in a failure, not in a kill at the wall-clock limit.
planted="$fuzz/fuzz/selftest/planted_fault_check"
planted_check() {  # fault (PLANTED_FAULT), the report it must give, what it is
  local result
  result=$(PLANTED_FAULT=$1 FUZZ_UNIT_TIMEOUT=60 run_target "$planted" 5 "$repo" "$fuzz" || true)
  if [[ "$result" != FAIL*"see "* || "$result" == *"was killed"* ]] ||
      ! grep -q "$2" "$fuzz/artifacts/planted_fault_check.log"; then
    echo "FAIL  planted_fault_check: a planted $3 did not fail the run"
    exit 1
  fi
  rm -rf "$fuzz/artifacts/planted_fault_check" "$fuzz/artifacts/planted_fault_check.log" \
    "$fuzz/corpus/planted_fault_check"
}
planted_check signed 'runtime error: signed integer overflow' "signed overflow"
planted_check heap 'AddressSanitizer: heap-buffer-overflow' "heap overflow"
echo "ok    planted_fault_check: a sanitizer report fails a run, for undefined behaviour and for memory"

# The script target finds what is planted in its commands, each in bounded time.
# A fault of the engine's own that it meets first is reported and the search
# goes on from the corpus it has grown, until the time is up.
planted_script="$fuzz/fuzz/selftest/script_game_planted_check"
planted_script_check() {  # fault (PLANTED_FAULT), the report it must give, what it is
  local result seconds=${FUZZ_PLANTED_SECONDS:-240} log="$fuzz/artifacts/script_game_planted_check.log"
  local started=$SECONDS left runs=0
  # From the seeds alone: a corpus kept from an earlier run is played whole
  # before the search begins, and would put the seed that reaches the fault
  # minutes away.
  rm -rf "$fuzz/corpus/script_game_planted_check"
  while ((SECONDS - started < seconds)); do
    left=$((seconds - (SECONDS - started)))
    ((left >= 10)) || left=10
    result=$(PLANTED_FAULT=$1 FUZZ_SCRIPT_SHARE=1 run_target "$planted_script" "$left" "$repo" "$fuzz" || true)
    runs=$((runs + $(grep -Eo '^#[0-9]+' "$log" | tail -n 1 | tr -d '#' || echo 0)))
    if [[ "$result" == FAIL*"see "* && "$result" != *"was killed"* ]] && grep -q "$2" "$log"; then
      echo "ok    script_game_planted_check: a planted $3 found after $runs inputs in $((SECONDS - started))s"
      rm -rf "$fuzz/artifacts/script_game_planted_check" "$log" "$fuzz/corpus/script_game_planted_check"
      return 0
    fi
    [[ "$result" == FAIL* ]] || break
    echo "note  script_game_planted_check: met another fault first, searching on:"
    grep -E 'ERROR|runtime error|==fuzz==' "$log" | head -n 2 || true
  done
  echo "FAIL  script_game_planted_check: a planted $3 was not found in ${seconds}s"
  exit 1
}
planted_script_check overflow 'runtime error: signed integer overflow' "signed overflow in a command"
planted_script_check freed 'AddressSanitizer: heap-use-after-free' "use after free"
planted_script_check loop 'script step budget' "loop no safety stops"
# The script the left map's trigger holds, handed to the new map's trigger as
# well: freed twice by the triggers (the check after the input reloads the
# maps, so the report shows the second trigger freeing it).
planted_script_check wrongmap 'in CGTrigger::~CGTrigger' "trigger's script handed to another map's trigger"

# The key-stream target finds what is planted in its second build, each in
# bounded time: the trigger in its copy of the demo, from the one start
# point beside it, where its own probe steps on it; the six wrong states (PLANTED_FAULT, see
# fuzz/selftest/planted_key_faults.cpp) by the checks of what changes, from
# the start points and the long seeds that reach them (a store's second
# purchase, the seed that buys twice; a named save's load and a ONCE
# trigger's mark, every start point's load and the gate of Brookholm; a ONCE
# trigger that fires again, the seed that steps back onto Brookholm's square;
# a map change, every seed that enters Brookholm; a load by the prompt, the
# seed that saves under a name and loads it).
planted_keys="$fuzz/fuzz/selftest/key_stream_planted_check"
planted_keys_check() {  # fault (PLANTED_FAULT), the report it must give, what it is
  local result seconds=${FUZZ_PLANTED_SECONDS:-240} log="$fuzz/artifacts/key_stream_planted_check.log"
  local started=$SECONDS keep=()
  # Each from the one start point its seeds play from, so that the start
  # does not play every other first: the trigger, the ONCE trigger's mark
  # and the ONCE trigger fired again from Brookholm (the start point's own
  # last probe steps on the trigger, a move north from inside the gate, and
  # so does a seed); the rest from a new game.
  case $1 in
    trigger | once | twice) keep=(TARQUELL_FUZZ_START_POINTS=brookholm) ;;
    *) keep=(TARQUELL_FUZZ_START_POINTS=new-game) ;;
  esac
  # From the seeds alone, as the script target's checks.
  rm -rf "$fuzz/corpus/key_stream_planted_check"
  result=$(env "${keep[@]}" PLANTED_FAULT="$1" FUZZ_KEYS_SHARE=1 bash -c 'run_target "$@"' _ "$planted_keys" "$seconds" "$repo" "$fuzz" || true)
  if [[ "$result" == FAIL*"see "* && "$result" != *"was killed"* ]] && grep -Eq "$2" "$log"; then
    echo "ok    key_stream_planted_check: the planted $3 found in $((SECONDS - started))s," \
      "replay: $(ls "$fuzz/artifacts/key_stream_planted_check/"explore-*.keys 2>/dev/null | head -n 1 | xargs -r basename)"
    rm -rf "$fuzz/artifacts/key_stream_planted_check" "$log" "$fuzz/corpus/key_stream_planted_check"
    return 0
  fi
  echo "FAIL  key_stream_planted_check: the planted $3 was not found in ${seconds}s, see $log"
  grep -E '==fuzz==' "$log" | head -n 2 || true
  exit 1
}
planted_keys_check trigger 'ERROR \(PlantedKeys\)' "trigger"
planted_keys_check store '==fuzz== the ledger: a purchase' "store's second purchase that takes no gold"
planted_keys_check named "(the (named|packed) save's|the start point's) load gives back another game" \
  "named save's load that drops an item"
planted_keys_check once '(fired" before, ".*" after|the ledger: a ONCE trigger fired twice)' "ONCE trigger's mark left out of the save"
planted_keys_check twice '==fuzz== the ledger: a ONCE trigger fired twice' "ONCE trigger that fires again, its mark kept"
planted_keys_check mapgold '==fuzz== the ledger: a map change .* took the purse' "map change that takes a gold piece"
planted_keys_check loadgold '==fuzz== the ledger: a load of the save ".*" gave back another pack or purse' \
  "load by the load prompt that takes a gold piece"

# The statement sweep: every script keyword, bare and with each of its option
# words, with every field edge in every argument position, one statement a
# new game, under the sanitizers; the random search may leave a corner of
# that space untried for hours. It runs whole on a long run (600 s or more,
# as the sweep of the demo; the test command runs a share of it as a test),
# FUZZ_SWEEP=1 runs it on a short one too and FUZZ_SWEEP=0 leaves it out.
# FUZZ_SWEEP_PARTS runs it in that many parts at once (default: one per core).
sweep_part() {  # target parts part log
  TARQUELL_FUZZ_SWEEP="$2 $3" run_limited 14400 "$1" >"$4" 2>&1
}
export -f sweep_part
sweep_default=0
((seconds >= 600)) && sweep_default=1
if [[ "${FUZZ_SWEEP:-$sweep_default}" != 0 ]]; then
  sweep_parts=${FUZZ_SWEEP_PARTS:-$(nproc)}
  sweep_started=$SECONDS
  mkdir -p "$fuzz/artifacts"
  if seq 0 $((sweep_parts - 1)) | xargs -P "$sweep_parts" -I{} bash -c \
      'sweep_part "$@"' _ "$fuzz/fuzz/script_game_fuzz" "$sweep_parts" {} "$fuzz/artifacts/statement_sweep.{}.log"; then
    ran=$(cat "$fuzz"/artifacts/statement_sweep.*.log | sed -n 's/^sweep: \([0-9]*\) of.*/\1/p' | awk '{n += $1} END {print n + 0}')
    echo "ok    statement sweep: $ran statements in $((SECONDS - sweep_started))s"
    rm -f "$fuzz"/artifacts/statement_sweep.*.log
  else
    echo "FAIL  statement sweep: see $fuzz/artifacts/statement_sweep.*.log (the last \"sweep\" line names the statement)"
    grep -hE 'runtime error|ERROR: AddressSanitizer|==fuzz==' "$fuzz"/artifacts/statement_sweep.*.log | head -n 5 || true
    exit 1
  fi
fi

shopt -s nullglob
targets=()
if [[ -n "${FUZZ_TARGETS:-}" ]]; then
  for name in $FUZZ_TARGETS; do targets+=("$fuzz/fuzz/$name"); done
else
  targets=("$fuzz"/fuzz/*_fuzz)
fi
echo "== ${#targets[@]} fuzz targets, ${seconds}s each"
status=0
printf '%s\n' "${targets[@]}" | xargs -P "${FUZZ_JOBS:-$(nproc)}" -I{} bash -c 'run_target "$@"' _ {} "$seconds" "$repo" "$fuzz" ||
  status=$?

# The whole sweep of the demo, on a long run of a build with the tests.
sweep="$fuzz/tests/sweep/demo_sweep"
if ((seconds >= 600)) && [[ -x "$sweep" ]]; then
  echo "== the sweep of the demo, whole, in 16 shares"
  mkdir -p "$fuzz/artifacts/sweep"
  if seq 0 15 | xargs -P "${FUZZ_JOBS:-$(nproc)}" -I{} bash -c \
      '"$1" --share {}/16 >"$2/share-{}.log" 2>&1' _ "$sweep" "$fuzz/artifacts/sweep"; then
    echo "ok    demo_sweep: every share clean"
  else
    echo "FAIL  demo_sweep: see $fuzz/artifacts/sweep/share-*.log"
    grep -h '^sweep: map' "$fuzz/artifacts/sweep/"share-*.log | head -n 5 || true
    status=1
  fi
fi
exit $status
