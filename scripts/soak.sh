#!/usr/bin/env bash
# soak.sh [--build DIR] [--keys N] [--seed S] [--session N] [--keep]
#
# Plays a seeded random stream of N keys (default 20000) on a copy of the demo
# data set, headless, with the launcher of the build DIR (default build-check,
# the sanitizer build). The stream is cut into sessions of at most --session
# keys (default 50000), one process each; a session the game quits part-way
# through goes on in a new process from the key after the last one played.
# The seed (default: drawn from the clock) is printed first; the same seed
# plays the same keys again, and the game's own draws repeat on the headless
# clock, so a failing seed replays exactly.
#
# It passes when every session ends with status 0, with nothing from the
# sanitizers (leaks included) and no unexpected line on standard error (the
# launcher's --check-state checks the game's state at each session's end, and
# that its save loads back, and says what it found there); when
# every ERROR line of the transcripts is one that tests/soak/expected_errors.txt
# lists; when the game wrote nothing outside its game directory; and when the
# live heap late in the run is not much above what it was early on.
#
# The soak's directory (under TMPDIR) is deleted on a pass and kept, with its
# key stream, transcripts and logs, on a failure or with --keep.
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build-check
keys=20000
seed=
session=50000
keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --keys) keys=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --session) session=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: soak.sh [--build DIR] [--keys N] [--seed S] [--session N] [--keep]" >&2; exit 2 ;;
  esac
done
case $build in /*) ;; *) build=$PWD/$build ;; esac
[ -n "$seed" ] || seed=$(( $(date +%s%N) % 4294967296 ))
launcher=$build/src/tarquell
generator=$build/tests/soak/soak_keys
for program in "$launcher" "$generator"; do
  [ -x "$program" ] || { echo "soak: $program is not built" >&2; exit 2; }
done
expected=$repo/tests/soak/expected_errors.txt

echo "soak: seed $seed, $keys keys, build $build"
top=$(mktemp -d "${TMPDIR:-/tmp}/tarquell-soak.XXXXXX")
# The game directory lies two levels below the top, away from the runner's
# own files (run/), so that a file the game writes beside it or further out
# is seen.
work=$top/run
game=$top/play/game
mkdir -p "$work" "$game"
cp -r "$repo/data/DATA1" "$game/DATA1"
"$generator" "$seed" "$keys" >"$work/stream.keys" || { echo "soak: the generator failed" >&2; exit 2; }
total_lines=$(wc -l <"$work/stream.keys")

export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failures=0
fail() {
  echo "soak: FAIL: $*"
  failures=$((failures + 1))
}

# Sessions: each plays lines [next, next + size) of the stream, where size
# holds about --session keys; a quit leaves "actions_left" lines unplayed.
next=1
sessions=0
played=0
: >"$work/samples.txt"
while [ "$next" -le "$total_lines" ]; do
  sessions=$((sessions + 1))
  dir=$work/session$sessions
  mkdir -p "$dir"
  last=$((next + session - 1))
  sed -n "${next},${last}p" "$work/stream.keys" >"$dir/keys"
  lines=$(wc -l <"$dir/keys")
  # The session's end closes the window; a prompt still open then would end
  # as if the player closed the window in it. The closing lines answer it.
  printf 'key RETURN\nkey RETURN\nkey ESCAPE\nwait 1000\n' >>"$dir/keys"
  closing=4
  # A hang shows as a session that does not end: the clock is virtual, so
  # even the longest session takes minutes, not hours.
  timeout 3600 "$launcher" --headless --check-state --chdir "$game" --keys "$dir/keys" --transcript "$dir/transcript.txt" \
    --stats "$dir/stats.txt" >"$dir/stdout.txt" 2>"$dir/stderr.txt"
  status=$?
  if [ $status -ne 0 ]; then
    fail "session $sessions (stream lines $next to $last) exited with status $status"
    break
  fi
  if grep -qE 'Sanitizer|runtime error|LeakSanitizer' "$dir/stderr.txt"; then
    fail "session $sessions: sanitizer report"; break
  fi
  if [ -s "$dir/stderr.txt" ]; then
    fail "session $sessions wrote to standard error: $(head -n 3 "$dir/stderr.txt")"
  fi
  left=$(sed -n 's/^actions_left: //p' "$dir/stats.txt")
  session_keys=$(sed -n 's/^keys: //p' "$dir/stats.txt")
  if [ -z "$left" ] || [ -z "$session_keys" ]; then
    fail "session $sessions left no statistics"; break
  fi
  played=$((played + session_keys))
  sed -n 's/^sample: //p' "$dir/stats.txt" | awk -v base="$((played - session_keys))" '{print $1 + base, $2, $3}' \
    >>"$work/samples.txt"
  left=$((left > closing ? left - closing : 0))
  next=$((next + lines - left))
  # A session that played nothing would repeat for ever.
  [ "$left" -lt "$lines" ] || { fail "session $sessions played none of its keys"; break; }
done

# Every ERROR and WARNING line, with how often it came; those the list does not expect fail.
cat "$work"/session*/transcript.txt 2>/dev/null | grep -E '^(ERROR|SCRIPT ERROR|WARNING)' | sort | uniq -c | sort -rn \
  >"$work/errors.txt"
unexpected=$(sed 's/^ *[0-9]* //' "$work/errors.txt" | grep -E '^(ERROR|SCRIPT ERROR|WARNING)' |
  grep -vxEf <(grep -vE '^(#|$)' "$expected") || true)
if [ -n "$unexpected" ]; then
  fail "ERROR or WARNING lines the demo should not give:"
  printf '  %s\n' "$unexpected" | head -n 20
fi

# Only the quick help goes where the player names it, outside or not.
stray=$(find "$top" -mindepth 1 \( -path "$work" -o -path "$game" \) -prune -o -type f -print |
  while read -r file; do [ "$(sed -n 2p "$file")" = "*** Quick Help ***" ] || echo "$file"; done)
[ -z "$stray" ] || fail "the game wrote outside its directory: $stray"

games=$(cat "$work"/session*/transcript.txt 2>/dev/null | grep -c 'Initializing game' || true)
first_stats=$work/session1/stats.txt
last_stats=$work/session$sessions/stats.txt
value() { sed -n "s/^$2: //p" "$1" 2>/dev/null; }
echo "soak: $played keys played in $sessions sessions, $games games started"
echo "soak: peak memory (KiB): first session $(value "$first_stats" peak_kb_start) at its start," \
  "$(value "$first_stats" peak_kb_end) at its end; last session $(value "$last_stats" peak_kb_start)" \
  "at its start, $(value "$last_stats" peak_kb_end) at its end"

# The live heap, sampled every thousand keys: the highest of the last fifth
# of the samples against the highest of the first fifth. Play moves between
# maps and games, so a little room is left: a tenth over the early peak and
# 1 MiB.
count=$(wc -l <"$work/samples.txt")
if [ "$count" -ge 5 ]; then
  fifth=$((count / 5))
  early=$(head -n "$fifth" "$work/samples.txt" | awk 'm < $2 {m = $2} END {print m + 0}')
  late=$(tail -n "$fifth" "$work/samples.txt" | awk 'm < $2 {m = $2} END {print m + 0}')
  echo "soak: live heap (KiB): at most $early in the first fifth of the keys, $late in the last"
  [ "$late" -le $((early + early / 10 + 1024)) ] || fail "the live heap grew with the keys: $early KiB early, $late KiB late"
fi
if [ -s "$work/errors.txt" ]; then
  echo "soak: ERROR and WARNING lines seen:"
  head -n 30 "$work/errors.txt"
fi

if [ $failures -ne 0 ]; then
  echo "soak: FAILED with seed $seed; replay: bash scripts/soak.sh --build $build --keys $keys --session $session --seed $seed"
  echo "soak: the run is kept in $top"
  exit 1
fi
echo "soak: seed $seed passed"
if [ $keep -eq 1 ]; then echo "soak: the run is kept in $top"; else rm -rf "$top"; fi
exit 0
