#!/usr/bin/env bash
# One source of the homes' check: when it names a field marked TQ_HOMED, it
# is compiled (syntax only) as the homes' check builds it; either way the
# stamp and its depfile are written for the build to know when to ask again.
# usage: check_home.sh COMPILER SOURCE_ROOT STAMP SOURCE FIELD_PATTERN
set -euo pipefail
compiler=$1 root=$2 stamp=$3 source=$4 pattern=$5
home=$(basename "$source" .cpp)
homes=("-DTARQUELL_HOME_${home}")
# The game record's own file makes and frees every field: it is every home.
if [[ "$source" == */world/game/game.cpp ]]; then
  mapfile -t homes < <(grep -o 'TARQUELL_HOME_[a-z_]*' "$root/world/game/state_homes.h" | sort -u | sed 's/^/-D/')
fi
# Any mention counts: a member function writes a field by its bare name.
if grep -Eq "(^|[^A-Za-z0-9_])(${pattern})([^A-Za-z0-9_]|$)" "$source"; then
  "$compiler" -std=c++20 -fsyntax-only -I"$root" -DTARQUELL_HOMES_CHECK "${homes[@]}" \
    -MD -MF "$stamp.d" -MT "$stamp" "$source"
else
  printf '%s: %s\n' "$stamp" "$source" >"$stamp.d"
fi
touch "$stamp"
