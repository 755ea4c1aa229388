#!/usr/bin/env bash
# No output of a run (transcript, screenshot, stats, a key script's shot)
# replaces an input of the run, a save, or what is no plain file, directly
# or through a link: the run is refused before anything is written, and
# what stood there is as it was.
set -u
launcher=$1 demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game="$work/game"
mkdir -p "$game/save/Default1" "$game/save/alpha" "$work/out" "$work/logs"
# A copy of the data set: a guard that failed would write over it.
cp -r "$demo" "$game/DATA1"
printf 'a plug-in\n' >"$game/DATA1/tools.so"
printf 'key Q\n' >"$work/quit.keys"
cp "$demo/main.cfg" "$game/play.cfg"
printf 'running\n' >"$game/save/Default1/pc.dat"
printf 'named\n' >"$game/save/alpha.cf"
printf 'LOADNAME: alpha\n' >"$game/save/game.dat"
mkfifo "$work/fifo"
ln -s "$work/quit.keys" "$work/out/keys-link"
ln -s /dev/null "$work/out/null-link"
ln -s "$work/fifo" "$work/out/fifo-link"
ln -s "$work/out" "$work/out/dir-link"
ln -s "$game/save" "$work/save-link"
ln -s "$game/save/alpha.cf" "$work/out/save-file-link"
ln -s "$game/DATA1/objdefs.dat" "$work/out/data-link"
# Archives the combined file tool would unpack over the run's key script and
# over a file of the data set: evil.cf (into the game directory or DATA1)
# and arch/DATA1.cf (every archive of arch, into the game directory).
cf_entry() { printf '%s\0' "$1"; printf "\\x$(printf %02x ${#2})\\0\\0\\0"; printf '%s' "$2"; }
{ printf 'KESTRELVAN1987 CF1\0'; cf_entry scenario.dat REPLACED; cf_entry unpack.keys REPLACED; } >"$game/evil.cf"
mkdir -p "$game/arch"
{ printf 'KESTRELVAN1987 CF1\0'; cf_entry scenario.dat REPLACED; } >"$game/arch/DATA1.cf"
printf '%s\n' 'key F2' 'key F' 'key S' 'text evil' 'key RETURN' 'key D' 'text .' 'key RETURN' 'key U' 'key Y' \
  'key SPACE' 'key D' 'text DATA1' 'key RETURN' 'key U' 'key Y' 'key SPACE' 'key S' 'text arch' 'key RETURN' \
  'key D' 'text .' 'key RETURN' 'key X' 'key Y' 'key SPACE' 'key ESCAPE' 'key ESCAPE' 'key Q' 'key Y' >"$game/unpack.keys"
snapshot() { (cd "$work" && find . -path ./logs -prune -o -printf '%p %y %l\n' | sort && cat quit.keys game/unpack.keys game/play.cfg game/save/*.cf \
  game/save/game.dat game/save/Default1/pc.dat && cat game/DATA1/* | md5sum); }
before=$(snapshot)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
refused() {  # option, path, expected reason[, no configuration named: the data set's is found]
  local config="$game/play.cfg"
  [ $# -gt 3 ] && config=
  "$launcher" --headless --chdir "$game" --keys "$work/quit.keys" "$1" "$2" $config >"$work/logs/stdout" 2>"$work/logs/stderr"
  local status=$?
  [ $status -eq 2 ] || fail "$1 $2 ended with status $status"
  grep -qF "will not write the ${1#--} $2: $3" "$work/logs/stderr" || fail "$1 $2 said: $(cat "$work/logs/stderr")"
  [ "$(snapshot)" = "$before" ] || fail "$1 $2 changed the files"
}
refused --transcript "$work/quit.keys" "it is the key script"
refused --screenshot "$work/out/keys-link" "it is the key script"
refused --stats "$game/play.cfg" "it is the configuration"
refused --transcript "$game/save/alpha.cf" "it lies in the save area"
refused --screenshot "$work/save-link/ALPHA.CF" "it lies in the save area"
refused --stats "$game/save/game.dat" "it lies in the save area"
refused --transcript "$game/save/Default1/pc.dat" "it lies in the save area"
refused --transcript "$work/save-link/Default1/new.txt" "it lies in the save area"
refused --screenshot "$work/out/save-file-link" "it lies in the save area"
refused --transcript "$work/out/null-link" "it is a device, a pipe or a socket"
refused --screenshot "$work/out/fifo-link" "it is a device, a pipe or a socket"
refused --stats "$work/out/dir-link" "it is a directory"
refused --transcript "$game/save" "it is a directory"
# Every output against every file of the data set (its configuration, found
# or not, its definitions, maps and plug-ins), however it is named.
for option in --transcript --screenshot --stats; do
  for file in main.cfg objdefs.dat scenario.dat vale.map tools.so; do
    refused $option "$game/DATA1/$file" "it is a file of the data set DATA1"
  done
  refused $option "$game/DATA1/main.cfg" "it is a file of the data set DATA1" found
  refused $option "$game/DATA1/../DATA1/MAPSET.dat" "it is a file of the data set DATA1"
  refused $option "$work/out/data-link" "it is a file of the data set DATA1"
done
# Nor does the combined file tool's unpack, of one archive or of every one:
# each entry's target is checked before anything is written.
"$launcher" --headless --chdir "$game" --keys "$game/unpack.keys" --transcript "$work/logs/unpack.txt" \
  "$game/play.cfg" >/dev/null 2>"$work/logs/stderr" || fail "the unpacks ended the run: $(cat "$work/logs/stderr")"
for said in "ERROR (UncombineFile): Will not write .\\unpack.keys: it is the key script" \
  "ERROR (UncombineFile): Will not write DATA1\\scenario.dat: it is a file of the data set DATA1" \
  "ERROR (CFUncombineAllSubDirs): Will not write .\\DATA1\\scenario.dat: it is a file of the data set DATA1"; do
  tr -d '\n' <"$work/logs/unpack.txt" | grep -qF "$said" || fail "the unpacks did not say: $said"
done
grep -q "^Done" "$work/logs/unpack.txt" && fail "an unpack over an input was done"
[ "$(snapshot)" = "$before" ] || fail "an unpack changed the files"
# Nor does a key script's shot; the run goes on.
for file in main.cfg objdefs.dat scenario.dat vale.map tools.so; do
  printf 'shot %s\nkey Q\n' "$game/DATA1/$file" >"$work/shot.keys"
  "$launcher" --headless --chdir "$game" --keys "$work/shot.keys" >"$work/logs/stdout" 2>"$work/logs/stderr"
  grep -qF "key script: will not write $game/DATA1/$file: it is a file of the data set DATA1" "$work/logs/stderr" ||
    fail "the shot over DATA1/$file said: $(cat "$work/logs/stderr")"
done
rm -f "$work/shot.keys"
[ "$(snapshot)" = "$before" ] || fail "a shot changed the files"
# A key script's shot into a save is not taken; the run goes on.
printf 'shot %s\nkey Q\n' "$game/save/alpha.cf" >"$work/shot.keys"
"$launcher" --headless --chdir "$game" --keys "$work/shot.keys" "$game/play.cfg" >"$work/logs/stdout" 2>"$work/logs/stderr"
grep -qF "key script: will not write $game/save/alpha.cf: it lies in the save area" "$work/logs/stderr" ||
  fail "the shot into a save said: $(cat "$work/logs/stderr")"
[ "$(cat "$game/save/alpha.cf")" = named ] || fail "the shot replaced a named save"
# Where nothing is guarded, the outputs are made.
"$launcher" --headless --chdir "$game" --keys "$work/quit.keys" --transcript "$work/out/run.txt" \
  --screenshot "$work/out/run.png" "$game/play.cfg" >/dev/null 2>"$work/logs/stderr" || fail "a plain run failed: $(cat "$work/logs/stderr")"
[ -s "$work/out/run.txt" ] && [ -s "$work/out/run.png" ] || fail "a plain run wrote no transcript or screenshot"
[ $failures -eq 0 ] && echo "outputs replace nothing: ok"
exit $((failures > 0))
