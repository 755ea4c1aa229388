#!/usr/bin/env bash
# One source or header of the homes' check, compiled (syntax only) as the
# homes' check builds it: a field marked TQ_HOMED is const unless the file
# is the field's home, so a write from anywhere else does not compile. The
# stamp and its depfile are written for the build to know when to ask again.
#
# Every file is compiled, whether it names a marked field or not: a template
# or a macro of a header writes where it is used, under the user's name. A
# header is compiled on its own and is no home, since an inline writer in it
# would write from every file that includes it.
# usage: check_home.sh COMPILER SOURCE_ROOT STAMP SOURCE [AS]
#   AS: the path under SOURCE_ROOT the source is checked as, when it lies
#   elsewhere (the planted writes, planted_writes.sh)
set -euo pipefail
compiler=$1 root=$2 stamp=$3 source=$4
relative=${5:-${source#"$root"/}}
case "$relative" in
  *.h) homes=() ;;
  *)
    home=${relative%.cpp}
    homes=("-DTARQUELL_HOME_${home//\//_}")
    # The game record's own file makes and frees every field: it is every home.
    if [[ "$relative" == world/game/game.cpp ]]; then
      mapfile -t homes < <(grep -o 'TARQUELL_HOME_[A-Za-z0-9_]*' "$root/world/game/state_homes.h" | sort -u | sed 's/^/-D/')
    fi
    ;;
esac
# A header without an include guard is a list of rows, expanded by each of
# its includers and checked there; it does not compile on its own.
if [[ "$relative" == *.h ]] && ! grep -Eq '^#(pragma once|ifndef [A-Z0-9_]+_H$)' "$source"; then
  printf '%s: %s\n' "$stamp" "$source" >"$stamp.d"
  touch "$stamp"
  exit 0
fi
# Every write outside its home named, not the first few.
limit=()
if "$compiler" --version 2>/dev/null | grep -q clang; then limit=(-ferror-limit=0); fi
# A header is compiled as the one include of an empty source, as its users
# see it (and with no word about a guard in a main file).
if [[ "$relative" == *.h ]]; then
  printf '#include "%s"\n' "$source" |
    "$compiler" -std=c++20 -fsyntax-only "${limit[@]}" -x c++ -I"$root" -DTARQUELL_HOMES_CHECK \
      -MD -MF "$stamp.d" -MT "$stamp" -
else
  "$compiler" -std=c++20 -fsyntax-only "${limit[@]}" -I"$root" -DTARQUELL_HOMES_CHECK "${homes[@]}" \
    -MD -MF "$stamp.d" -MT "$stamp" "$source"
fi
touch "$stamp"
