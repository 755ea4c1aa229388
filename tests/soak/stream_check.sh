#!/usr/bin/env bash
# stream_check.sh SOAK_KEYS: the soak's key stream repeats for a seed,
# differs between seeds, holds as many key presses as asked, and names every
# key of the key script plain and with Ctrl, Shift and both, besides the
# menu walks that start, save, load and quit games.
set -u
generator=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$generator" 7 200000 >"$work/a" && "$generator" 7 200000 >"$work/b" && "$generator" 8 200000 >"$work/c" ||
  fail "the generator failed"
cmp -s "$work/a" "$work/b" || fail "seed 7 gave two different streams"
cmp -s "$work/a" "$work/c" && fail "seeds 7 and 8 gave the same stream"

presses=$(awk '$1 == "key" {n++} $1 == "text" {n += length(substr($0, 6))} END {print n}' "$work/a")
[ "$presses" = 200000 ] || fail "200000 presses asked for, $presses given"

keys="A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9
  F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 BACKSPACE TAB RETURN SHIFT CTRL ESCAPE SPACE
  PRIOR NEXT END HOME LEFT UP RIGHT DOWN INSERT DELETE SEMICOLON EQUALS COMMA MINUS PERIOD
  SLASH BACKQUOTE LBRACKET BACKSLASH RBRACKET QUOTE"
sort -u "$work/a" >"$work/seen"
for key in $keys; do
  for modifier in "" "CTRL+" "SHIFT+" "CTRL+SHIFT+"; do
    grep -qxF "key $modifier$key" "$work/seen" || fail "the stream never presses $modifier$key"
  done
done

# The menu walks: a new game, a named save, a load in play and from the
# title, the return to the title and the quits.
for walk in "key 1|key Y" "key F3|text alpha" "key F4|text beta" "key M|key Y" "key 4|text gamma" \
            "key CTRL+Q|key Y" "key Q|key Y"; do
  awk -v first="${walk%|*}" -v second="${walk#*|}" 'prev == first && $0 == second {found = 1} {prev = $0}
    END {exit !found}' "$work/a" || fail "the stream never walks \"$walk\""
done
[ $failures -eq 0 ] && echo "soak stream: ok"
exit $failures
