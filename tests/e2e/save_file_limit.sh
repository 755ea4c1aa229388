#!/usr/bin/env bash
# A save under a file-size limit (ulimit -f): the write fails and the game
# goes on (the unit tests show what the failed save prints); it is not ended
# by SIGXFSZ, which the program ignores (the shell that starts it does not).
# No transcript: it would run into the limit itself.
set -u
launcher=$1 demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
ln -s "$demo" "$work/game/DATA1"
printf 'key 1\nkey Y\nwait 2000\nkey F3\ntext alpha\nkey RETURN\nwait 500\n' >"$work/save.keys"
failures=0
(
  trap - XFSZ
  ulimit -f 1
  exec "$launcher" --headless --chdir "$work/game" --keys "$work/save.keys" >"$work/out" 2>"$work/err"
)
status=$?
[ $status -lt 128 ] || { echo "FAIL: the game was ended by signal $((status - 128))"; failures=$((failures + 1)); }
[ $status -eq 0 ] || { echo "FAIL: the game ended with status $status: $(cat "$work/err")"; failures=$((failures + 1)); }
[ ! -e "$work/game/save/alpha" ] || { echo "FAIL: a named save was made"; failures=$((failures + 1)); }
[ $failures -eq 0 ] && echo "save file limit: ok"
exit $((failures > 0))
