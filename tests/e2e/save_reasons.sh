#!/usr/bin/env bash
# Saves on a read-only save area: every kind of save the player can ask for
# (F3, F2 S, the save question of Q, a new game) fails with the system's
# reason of the write that failed, in the player's words, and the save area
# is as it was. Then the same on a full one (a small file system filled up),
# after which the running save still loads. Needs a mount namespace for the
# mounts; where none can be made the test says so and passes.
set -u
launcher=$1 demo=$2
if ! unshare -rm true 2>/dev/null; then
  echo "save reasons: skipped (no mount namespace)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game="$work/game"
mkdir -p "$game"
ln -s "$demo" "$game/DATA1"
printf 'key 1\nkey Y\nwait 2000\nkey CTRL+Q\nkey Y\n' >"$work/new.keys"
"$launcher" --headless --chdir "$game" --keys "$work/new.keys" >/dev/null 2>"$work/err" ||
  { echo "FAIL: the new game failed: $(cat "$work/err")"; exit 1; }
cat >"$work/saves.keys" <<'KEYS'
key 3
wait 2000
key F3
text beta
key RETURN
wait 500
key F2
key S
key ESC
text gamma
key RETURN
wait 500
key Q
key Y
wait 500
key F2
key M
key Y
wait 500
key 1
key Y
wait 2000
key CTRL+Q
key Y
KEYS
snapshot() { (cd "${1:-$game/save}" && find . -printf '%p %y\n' | sort && cat Default1/*); }
before=$(snapshot)
unshare -rm bash -c "mount --bind '$game/save' '$game/save' && mount -o remount,bind,ro '$game/save' &&
  '$launcher' --headless --chdir '$game' --keys '$work/saves.keys' --transcript '$work/run.txt'" \
  >/dev/null 2>"$work/err"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
said=$(grep -c "^The game could not be saved: Read-only file system" "$work/run.txt")
[ "$said" -ge 4 ] || fail "the reason was said $said times, not at every save: $(cat "$work/run.txt" "$work/err")"
grep -q "could not be saved: No such file" "$work/run.txt" && fail "a clean-up's reason was said: $(cat "$work/run.txt")"
grep -q "The quit was cancelled because the game could not be saved." "$work/run.txt" || fail "the quit went on"
[ "$(snapshot)" = "$before" ] || fail "the save area changed"

# A full disk: the save area on a small file system, filled up after the
# game's start; every save fails with the disk's reason and loses nothing.
full="$work/full"
mkdir -p "$full"
cp -r "$game/save" "$work/kept-save"
unshare -rm bash -c "mount -t tmpfs -o size=256k tmpfs '$game/save' && cp -r '$work/kept-save/.' '$game/save/' &&
  dd if=/dev/zero of='$game/save/filler' bs=4k 2>/dev/null; \
  '$launcher' --headless --chdir '$game' --keys '$work/saves.keys' --transcript '$work/full.txt'; \
  rm -f '$game/save/filler' && cp -r '$game/save/.' '$full/'" >/dev/null 2>"$work/err"
said=$(grep -c "^The game could not be saved: No space left on device" "$work/full.txt")
[ "$said" -ge 4 ] || fail "the full disk was said $said times: $(cat "$work/full.txt" "$work/err")"
[ "$(snapshot "$full")" = "$before" ] || fail "the full disk changed the save: $(cat "$work/full.txt")"
[ $failures -eq 0 ] && echo "save reasons: ok"
exit $((failures > 0))
