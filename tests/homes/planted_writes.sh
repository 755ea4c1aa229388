#!/usr/bin/env bash
# The homes' check against planted writes: every field of the game record
# marked TQ_HOMED, written from a source of each layer that can reach the
# game record, must fail the check at each write; the same writes from the
# field's own home must pass it (so what fails is the home, not the code);
# an inline writer in a header, a write by a macro and one by a header's
# template must fail too. The
# table of fields comes from game.h and kept_table_list.h and the homes'
# files from state_homes.h, so a field marked later is planted with the rest.
# usage: planted_writes.sh COMPILER SOURCE_ROOT WORK
set -euo pipefail
compiler=$1 root=$2 work=$3
check=$(dirname "$0")/check_home.sh
rm -rf "$work" && mkdir -p "$work"

# field home array(1/0), one a line: the fields of game.h, then the kept
# tables' fields, which game.h makes from the rows of kept_table_list.h with
# each row's mark.
mapfile -t table < <({ grep -oE 'TQ_HOMED\([a-z_]+\) +[A-Za-z0-9_]+(\[)?' "$root/world/game/game.h" |
    sed -E 's/TQ_HOMED\(([a-z_]+)\) +([A-Za-z0-9_]+)(\[)?/\2 \1 \3/'
  grep -E '^TQ_KEPT_TABLE\(' "$root/world/game/kept_table_list.h" |
    sed -nE 's/^TQ_KEPT_TABLE\(([A-Za-z0-9_]+),.*TQ_HOMED\(([a-z_]+)\)\).*/\1 \2/p'; } |
  awk '{print $1, $2, ($3 == "[" ? 1 : 0)}')
(( ${#table[@]} > 0 )) || { echo "no field marked TQ_HOMED in game.h"; exit 1; }

write_of() {  # field array
  if [[ $2 == 1 ]]; then echo "  game->$1[0] = {};"; else echo "  game->$1 = {};"; fi
}
# A source writing the given fields, one a line, in a function each.
plant() {  # file, then "field home array" lines on stdin
  { echo '#include "world/game/game.h"'
    while read -r field home array; do
      echo "void Planted_$field(CGame* game) {"; write_of "$field" "$array"; echo "}"
    done; } >"$1"
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# From each layer: every planted line must be an error of the check.
printf '%-22s %-18s' field home; layers=(world script ui tools launcher); printf ' %-9s' "${layers[@]}"; echo
declare -A refused
for layer in "${layers[@]}"; do
  source=$work/$layer/planted_writes.cpp
  mkdir -p "$work/$layer"
  printf '%s\n' "${table[@]}" | plant "$source"
  if bash "$check" "$compiler" "$root" "$work/$layer.stamp" "$source" "$layer/planted_writes.cpp" \
       >"$work/$layer.log" 2>&1; then
    fail "the writes planted in $layer/ passed the check"
  fi
  for row in "${table[@]}"; do
    read -r field home array <<<"$row"
    line=$(grep -n "^  game->$field\b" "$source" | cut -d: -f1)
    if grep -Eq "planted_writes\.cpp:$line:[0-9]+: error" "$work/$layer.log"; then refused[$field.$layer]=refused
    else refused[$field.$layer]=PASSED; fail "a write of $field planted in $layer/ passed the check"; fi
  done
done
for row in "${table[@]}"; do
  read -r field home array <<<"$row"
  printf '%-22s %-18s' "$field" "$home"
  for layer in "${layers[@]}"; do printf ' %-9s' "${refused[$field.$layer]}"; done; echo
done

# From each home: its own fields' writes pass.
for home in $(printf '%s\n' "${table[@]}" | awk '{print $2}' | sort -u); do
  files=$(grep -E "^// $home: " "$root/world/game/state_homes.h" | sed "s|^// $home: ||")
  [[ -n "$files" ]] || { fail "the home $home names no file in state_homes.h"; continue; }
  for file in ${files//,/ }; do
    source=$work/home/$file
    mkdir -p "$(dirname "$source")"
    printf '%s\n' "${table[@]}" | awk -v home="$home" '$2 == home' | plant "$source"
    bash "$check" "$compiler" "$root" "$work/home.stamp" "$source" "$file" >"$work/home.log" 2>&1 ||
      { fail "the writes of $home's fields from its home $file failed the check:"; cat "$work/home.log"; }
  done
done

# An inline writer in a header, a write by a macro and one by a header's
# template: each must fail the check on the field itself.
first_field=$(awk '{print $1; exit}' <<<"${table[0]}")
first_array=$(awk '{print $3; exit}' <<<"${table[0]}")
refused_field() {  # what, log
  grep -Eq "error: .*$first_field" "$2" || fail "$1 writing $first_field passed the check: $(cat "$2")"
}
{ echo '#pragma once'; echo '#include "world/game/game.h"'
  echo "inline void PlantedInline(CGame* game) {"; write_of "$first_field" "$first_array"; echo "}"; } >"$work/inline.h"
bash "$check" "$compiler" "$root" "$work/inline.stamp" "$work/inline.h" "world/game/planted_inline.h" \
  >"$work/inline.log" 2>&1 || true
refused_field "an inline function of a header" "$work/inline.log"
{ echo '#include "world/game/game.h"'
  echo "#define PLANTED_WRITE(game) \\"; write_of "$first_field" "$first_array" | sed 's/;$//'
  echo "void Planted(CGame* game) { PLANTED_WRITE(game); }"; } >"$work/macro.cpp"
bash "$check" "$compiler" "$root" "$work/macro.stamp" "$work/macro.cpp" "script/planted_macro.cpp" \
  >"$work/macro.log" 2>&1 || true
refused_field "a macro" "$work/macro.log"

# A header's template writes where it is instantiated, in a source that
# need not name the field.
{ echo '#pragma once'
  echo "template <class Game> void PlantedTemplate(Game* game) {"; write_of "$first_field" "$first_array"; echo "}"; } \
  >"$work/template.h"
{ echo '#include "world/game/game.h"'; echo "#include \"$work/template.h\""
  echo "void Planted(CGame* game) { PlantedTemplate(game); }"; } >"$work/template.cpp"
bash "$check" "$compiler" "$root" "$work/template.stamp" "$work/template.cpp" "ui/planted_template.cpp" \
  >"$work/template.log" 2>&1 || true
refused_field "a template of a header" "$work/template.log"

echo "${#table[@]} fields planted in ${#layers[@]} layers; $failures failure(s)"
(( failures == 0 ))
