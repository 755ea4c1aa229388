#!/usr/bin/env bash
# Two copies of the game on one game directory: the first holds it while it
# runs; the second says so and ends with a failing status before it touches
# the save area (the first's stage and a left-over temporary file stay as
# they are). Once the first has ended, a copy starts there again.
set -u
launcher=$1 demo=$2
work=$(mktemp -d)
trap 'kill -KILL $pid 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/game"
ln -s "$demo" "$work/game/DATA1"
# Keys enough to keep the first copy at its title menu for a while; it is
# stopped once it is up, so it holds the directory while the second starts.
yes 'key DOWN' | head -n 300000 >"$work/wait.keys"
printf 'key Q\n' >"$work/quit.keys"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$launcher" --headless --chdir "$work/game" --keys "$work/wait.keys" --transcript "$work/first.txt" \
  >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  grep -q "Tarquell Engine" "$work/first.txt" 2>/dev/null && break
  sleep 0.1
done
kill -STOP $pid
# The first copy's start-up recovery has run: put back what it cleared.
mkdir -p "$work/game/save/Default1.stage.tmp"
printf 'kept\n' >"$work/game/save/Default1.stage.tmp/pc.dat"
printf 'left\n' >"$work/game/save/game.dat.tmp"

"$launcher" --headless --chdir "$work/game" --keys "$work/quit.keys" --transcript "$work/second.txt" \
  >"$work/second.out" 2>"$work/second.err"
status=$?
[ $status -ne 0 ] || fail "the second copy ended with status 0"
grep -q "ERROR: This game directory is in use by another copy of the game" "$work/second.err" ||
  fail "the second copy did not say why it ended: $(cat "$work/second.err")"
[ "$(cat "$work/game/save/Default1.stage.tmp/pc.dat" 2>&1)" = kept ] || fail "the second copy cleared the first one's stage"
[ -e "$work/game/save/game.dat.tmp" ] || fail "the second copy ran the recovery"
grep -q "Tarquell Engine" "$work/second.txt" 2>/dev/null && fail "the second copy started the game"

# Another game directory whose saves root is the first one's, through a
# link, and through a bind mount where one can be made: the same copy twice.
mkdir -p "$work/linked"
ln -s "$demo" "$work/linked/DATA1"
ln -s "$work/game/save" "$work/linked/save"
second_on() {  # game directory, what it is
  "$launcher" --headless --chdir "$1" --keys "$work/quit.keys" --transcript "$work/other.txt" >/dev/null \
    2>"$work/other.err"
  local status=$?
  [ $status -ne 0 ] || fail "a second copy on $2 ended with status 0"
  grep -q "ERROR: This game directory is in use by another copy of the game" "$work/other.err" ||
    fail "a second copy on $2 did not say why it ended: $(cat "$work/other.err")"
  [ "$(cat "$work/game/save/Default1.stage.tmp/pc.dat" 2>&1)" = kept ] || fail "a second copy on $2 cleared the stage"
  [ -e "$work/game/save/game.dat.tmp" ] || fail "a second copy on $2 ran the recovery"
}
second_on "$work/linked" "a linked saves root"
if unshare -rm true 2>/dev/null; then
  mkdir -p "$work/bound/save"
  ln -s "$demo" "$work/bound/DATA1"
  unshare -rm bash -c "mount --bind '$work/game/save' '$work/bound/save' && $(declare -f fail second_on)
    failures=0; work='$work'; launcher='$launcher'; second_on '$work/bound' 'a bind-mounted saves root'
    exit \$failures" || failures=$((failures + 1))
fi

kill -0 $pid 2>/dev/null || fail "the first copy ended before the second started"
kill -KILL $pid
kill -CONT $pid 2>/dev/null
wait $pid 2>/dev/null
"$launcher" --headless --chdir "$work/game" --keys "$work/quit.keys" >/dev/null 2>"$work/third.err"
grep -q "in use by another copy" "$work/third.err" && fail "the directory stayed locked after the first copy ended"
[ $failures -eq 0 ] && echo "second copy: ok"
exit $((failures > 0))
