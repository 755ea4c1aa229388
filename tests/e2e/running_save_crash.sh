#!/usr/bin/env bash
# running_save_crash.sh LAUNCHER DEMO_DATA_DIR MODE [TRIALS]
# The running save killed while it is written, then loaded with title key 3:
# every time it is either the game before the save or the one after it, and
# the brass key of the chest by the road is in exactly one place.
#
# The old game stands on the chest with the key inside. The killed run
# loads it, takes the key and saves (Q, then yes).
#   MODE renames  the killed run is stopped just before its first rename,
#                 then before its second, and so on until a run saves and
#                 quits untouched (TARQUELL_KILL_AT_RENAME).
#   MODE random   TRIALS runs (200 by default), each killed with SIGKILL at
#                 a random moment; the run takes the key and puts it back,
#                 saving after each, over and over, so that most moments fall
#                 inside a save.
# A summary line gives the counts of kills and of old and new games found.
set -u
launcher=$1 demo=$2 mode=$3 trials=${4:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

cat >"$work/old.keys" <<'EOF'
key 1
key Y
wait 1500
key DOWN
wait 300
key Q
key Y
key Y
EOF
take='key G
key T
text 1
key RETURN
key RETURN'
put='key G
key P
text 7
key RETURN
key RETURN'
save_stay='key Q
key Y
key N'
{
  echo "key 3"; echo "wait 1500"; echo "$take"; echo "key Q"; echo "key Y"; echo "key Y"
} >"$work/take.keys"
{
  echo "key 3"; echo "wait 1500"
  for round in $(seq 1 40); do echo "$take"; echo "$save_stay"; echo "$put"; echo "$save_stay"; done
  echo "key CTRL+Q"; echo "key Y"
} >"$work/loop.keys"
cat >"$work/check.keys" <<'EOF'
key 3
wait 1500
key CTRL+I
wait 300
key G
key L
key RETURN
key CTRL+Q
key Y
EOF

run() {  # game keys transcript [environment...]
  local game=$1 keys=$2 transcript=$3
  shift 3
  # In a subshell of its own, so that a kill is not reported by this shell.
  (env "$@" "$launcher" --headless --chdir "$game" --keys "$keys" --transcript "$transcript" \
    >"$work/stdout" 2>"$work/stderr") 2>/dev/null
}

# The demo without the Vale's wolves and random encounters: a fight that
# began while the key goes back and forth would end the saving.
mkdir -p "$work/data" && cp -r "$demo" "$work/data/DATA1"
sed -i -e 's/^ENCTABLE:.*/ENCTABLE: 0/' -e '/^C: [0-9]* 1 .*HOSTILE$/d' "$work/data/DATA1/map1.dat"

fresh_game() {
  rm -rf "$work/game" && mkdir -p "$work/game" && cp -r "$work/data/DATA1" "$work/game/DATA1"
  cp -r "$work/base/save" "$work/game/save"
}

# "old" or "new" when the running save loads with the key in one place; a
# fault otherwise.
judge() {
  rm -f "$work/check.txt"
  if ! run "$work/game" "$work/check.keys" "$work/check.txt"; then
    echo "the check run failed: $(head -c 400 "$work/stderr")"
    return
  fi
  if ! grep -q "^CMD: INVENTORY:" "$work/check.txt"; then
    echo "the running save did not load: $(grep -m1 -i "error\|not exist" "$work/check.txt")"
    return
  fi
  local carried inside
  carried=$(grep -c "^Brass Key: 1$" "$work/check.txt")
  inside=$(grep -cE "^[0-9]+: 1 Brass Key$" "$work/check.txt")
  if [ "$carried" -eq 1 ] && [ "$inside" -eq 0 ]; then echo new
  elif [ "$carried" -eq 0 ] && [ "$inside" -eq 1 ]; then echo old
  else echo "the key is carried $carried times and in the chest $inside times"
  fi
}

mkdir -p "$work/base" && cp -r "$work/data/DATA1" "$work/base/DATA1"
run "$work/base" "$work/old.keys" "$work/old.txt" || { echo "the old game could not be made"; exit 1; }
[ -d "$work/base/save/Default1" ] || { echo "the old game was not saved"; cat "$work/old.txt"; exit 1; }
# The old game's save as it is judged: the key in the chest.
fresh_game
[ "$(judge)" = old ] || { echo "the old game does not judge as old: $(judge)"; exit 1; }

faults=0 kills=0 old=0 new=0 midsave=0 early=0
record() {  # verdict trial
  case $1 in
    old) old=$((old + 1)) ;;
    new) new=$((new + 1)) ;;
    *) echo "FAIL at $2: $1"; faults=$((faults + 1)) ;;
  esac
}

if [ "$mode" = renames ]; then
  for k in $(seq 1 400); do
    fresh_game
    run "$work/game" "$work/take.keys" "$work/take.txt" TARQUELL_KILL_AT_RENAME=$k
    status=$?
    if [ $status -eq 0 ]; then
      verdict=$(judge)
      [ "$verdict" = new ] || { echo "FAIL: the save that was not cut off: $verdict"; faults=$((faults + 1)); }
      break
    fi
    kills=$((kills + 1))
    record "$(judge)" "rename $k"
  done
  echo "renames: $kills kills ($old old, $new new), $faults faults"
  # The last rename of a save is its exchange, so a kill finds the old game
  # every time; the run that is not cut off must find the new one (above).
  [ $kills -gt 0 ] && [ $faults -eq 0 ]
  exit $?
fi

# random: the length of a whole run, then kills at random moments of it.
fresh_game
start=$(date +%s%N)
run "$work/game" "$work/loop.keys" "$work/loop.txt" || { echo "the saving run failed"; exit 1; }
length=$(( ($(date +%s%N) - start) / 1000 ))
saves=$(grep -c "save the game? YES" "$work/loop.txt")
[ "$saves" -ge 80 ] || { echo "the saving run saved $saves times"; tail -20 "$work/loop.txt"; exit 1; }
for trial in $(seq 1 "$trials"); do
  fresh_game
  rm -f "$work/loop.txt"
  env "$launcher" --headless --chdir "$work/game" --keys "$work/loop.keys" --transcript "$work/loop.txt" \
    >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  delay=$(( RANDOM * 32768 + RANDOM ))
  delay=$(( delay % length ))
  sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
  kill -9 $pid 2>/dev/null
  wait $pid 2>/dev/null
  kills=$((kills + 1))
  grep -q "save the game? YES" "$work/loop.txt" 2>/dev/null || early=$((early + 1))
  ls "$work/game/save" | grep -q '\.tmp$' && midsave=$((midsave + 1))
  record "$(judge)" "trial $trial"
done
echo "random: $kills kills ($early before the first save, $midsave inside a save's stage or exchange; key in the chest $old times, carried $new times), $faults faults"
[ $faults -eq 0 ]
