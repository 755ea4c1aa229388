#!/usr/bin/env bash
# The pictures of the first screens to the pixel: the title menu as the
# program starts, the character-creation menu over the first game's start,
# and the title again at the end. The checksums were taken from the start-up
# as it stood when the test was written; a change to them is a change of what
# players see, however fast the program now starts.
set -u
launcher=$1 demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
ln -s "$demo" "$work/game/DATA1"
printf 'shot title.png\nkey 2\nwait 100\nshot create.png\nkey ESCAPE\nkey Q\nkey Y\n' >"$work/start.keys"
(cd "$work" && "$launcher" --headless --chdir "$work/game" --keys "$work/start.keys" --screenshot "$work/end.png") ||
  { echo "the launcher failed"; exit 1; }
failures=0
while read -r sum picture; do
  [ -f "$work/$picture" ] || { echo "FAIL: no $picture"; failures=$((failures + 1)); continue; }
  got=$(sha256sum "$work/$picture" | cut -d' ' -f1)
  [ "$got" = "$sum" ] || { echo "FAIL: $picture is $got, not $sum"; failures=$((failures + 1)); }
done <<'SUMS'
d800af414ee84670f84bdd334b5a625d7156ecb849c6194860978da185b97da5 title.png
5b6315016e545809e31919ec420af12618358d816346533a607d699fa8555907 create.png
83b490c73fe67a82dd809d0d17ed66088c7420eea8424f74d39eb87346141d8f end.png
SUMS
[ $failures -eq 0 ] && echo "start pictures: ok"
exit $((failures > 0))
