#!/usr/bin/env bash
# run_e2e.sh LAUNCHER SOURCE_DIR NAME WORK_DIR [DEMO_DATA_DIR]
# With NAME.demo present, the game directory starts with a copy of the demo
# data set as DATA1; NAME.game is copied over it, then every file NAME.demo
# lists ("remove FILE", one a line) is taken out of DATA1. Files under
# NAME.files are the files the run must leave in the game directory.
# NAME.restart, when present, is a second key script that a second start of
# the program plays in the same game directory, as a player who quit comes
# back; its transcript follows the first one's. Every run checks the game's
# state when its keys are played out (--check-state): a broken rule of the
# state, or a save that does not load back, fails it; NAME.unchecked, when
# present, says why a run is not checked so (its data breaks a rule on
# purpose, or the save is known not to load back as it was), and the run goes
# without the check. The launcher runs in WORK_DIR,
# so the screenshots a key script takes ("shot FILE.png") are kept there.
set -u
launcher=$1 source=$2 name=$3 work=$4 demo=${5:-}
check=(--check-state)
if [ -f "$source/$name.unchecked" ]; then check=(); echo "not checked: $(cat "$source/$name.unchecked")"; fi
rm -rf "$work" && mkdir -p "$work"
for run in 1 2; do
  game="$work/game$run"
  mkdir -p "$game"
  if [ -f "$source/$name.demo" ]; then cp -r "$demo" "$game/DATA1"; fi
  if [ -d "$source/$name.game" ]; then cp -r "$source/$name.game/." "$game/"; fi
  if [ -f "$source/$name.demo" ]; then
    while read -r verb file; do
      if [ "$verb" = remove ]; then rm -f "$game/DATA1/$file"; fi
    done <"$source/$name.demo"
  fi
  for keys in "$name.keys" "$name.restart"; do
    [ -f "$source/$keys" ] || continue
    (cd "$work" && "$launcher" --headless "${check[@]}" --chdir "$game" --keys "$source/$keys" \
      --transcript "$work/part.txt" --screenshot "$work/screen$run.png" >"$work/stdout$run.txt" 2>"$work/stderr$run.txt")
    status=$?
    if [ $status -ne 0 ]; then
      echo "run $run of $keys exited with $status"; cat "$work/stderr$run.txt"; exit 1
    fi
    cat "$work/part.txt" >>"$work/transcript$run.txt" && rm -f "$work/part.txt"
  done
done
if ! diff -u "$source/$name.expected" "$work/transcript1.txt"; then
  echo "transcript differs from $name.expected"; exit 1
fi
cmp "$work/transcript1.txt" "$work/transcript2.txt" || { echo "the two runs' transcripts differ"; exit 1; }
cmp "$work/screen1.png" "$work/screen2.png" || { echo "the two runs' screenshots differ"; exit 1; }
# NAME.pictures, when present, holds lines "SHA256 FILE.png": shots the key
# script takes that must come out to the pixel. Each sum was taken from a
# shot looked at and found right; a change to one is a change of what the
# player sees.
if [ -f "$source/$name.pictures" ]; then
  while read -r sum picture; do
    [ -n "$sum" ] || continue
    got=$(sha256sum "$work/$picture" 2>/dev/null | cut -d' ' -f1)
    [ "$got" = "$sum" ] || { echo "the shot $picture is ${got:-missing}, not $sum"; exit 1; }
  done <"$source/$name.pictures"
fi
# Every file under NAME.files must be in the first run's game directory,
# byte for byte.
if [ -d "$source/$name.files" ]; then
  while IFS= read -r file; do
    cmp "$source/$name.files/$file" "$work/game1/$file" || { echo "the game's $file differs"; exit 1; }
  done < <(cd "$source/$name.files" && find . -type f | sort)
fi
echo "e2e $name: ok"
