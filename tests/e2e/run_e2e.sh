#!/usr/bin/env bash
# run_e2e.sh LAUNCHER SOURCE_DIR NAME WORK_DIR
set -u
launcher=$1 source=$2 name=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
for run in 1 2; do
  game="$work/game$run"
  mkdir -p "$game"
  if [ -d "$source/$name.game" ]; then cp -r "$source/$name.game/." "$game/"; fi
  "$launcher" --headless --chdir "$game" --keys "$source/$name.keys" \
    --transcript "$work/transcript$run.txt" --screenshot "$work/screen$run.png" >"$work/stdout$run.txt" 2>"$work/stderr$run.txt"
  status=$?
  if [ $status -ne 0 ]; then
    echo "run $run exited with $status"; cat "$work/stderr$run.txt"; exit 1
  fi
done
if ! diff -u "$source/$name.expected" "$work/transcript1.txt"; then
  echo "transcript differs from $name.expected"; exit 1
fi
cmp "$work/transcript1.txt" "$work/transcript2.txt" || { echo "the two runs' transcripts differ"; exit 1; }
cmp "$work/screen1.png" "$work/screen2.png" || { echo "the two runs' screenshots differ"; exit 1; }
echo "e2e $name: ok"
