#!/usr/bin/env bash
# A run that is killed keeps the transcript of what it printed: the file is
# in place from the start and each line reaches it as it is printed. The run
# waits at the title menu until it is killed; its transcript then holds the
# title's lines, whole, and no temporary file is left beside it.
set -u
launcher=$1 demo=$2
work=$(mktemp -d)
trap 'kill -KILL $pid 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/game"
ln -s "$demo" "$work/game/DATA1"
printf 'wait 3600000\n' >"$work/wait.keys"
"$launcher" --headless --chdir "$work/game" --keys "$work/wait.keys" --transcript "$work/run.txt" \
  >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  grep -q "Tarquell Engine" "$work/run.txt" 2>/dev/null && break
  sleep 0.1
done
sleep 0.5  # the title menu's lines, printed together, are all written by now
kill -KILL $pid
wait $pid 2>/dev/null
failures=0
[ "$(head -n 1 "$work/run.txt" 2>/dev/null)" = "Tarquell Engine" ] ||
  { echo "FAIL: the killed run left no transcript: $(cat "$work/run.txt" 2>&1)"; failures=$((failures + 1)); }
[ -z "$(tail -c 1 "$work/run.txt")" ] || { echo "FAIL: the transcript ends inside a line"; failures=$((failures + 1)); }
[ ! -e "$work/run.txt.tmp" ] || { echo "FAIL: a temporary transcript is left"; failures=$((failures + 1)); }
[ $failures -eq 0 ] && echo "killed run: ok"
exit $((failures > 0))
