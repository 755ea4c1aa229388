#!/usr/bin/env bash
# One source or header of the homes' check: when it names a field marked
# TQ_HOMED, it is compiled (syntax only) as the homes' check builds it;
# either way the stamp and its depfile are written for the build to know
# when to ask again.
#
# Naming the field is what writing it takes: a write by the field's name, by
# a member function's bare name, by a pointer to the member or through a
# reference bound to it all name it in the file that does it. The two ways
# around the name are closed here: an inline writer in a header is compiled
# with the header itself, which is no home; and a macro that names a marked
# field is refused, since it writes where it is used, not where it is
# written.
# usage: check_home.sh COMPILER SOURCE_ROOT STAMP SOURCE FIELD_PATTERN [AS]
#   AS: the path under SOURCE_ROOT the source is checked as, when it lies
#   elsewhere (the planted writes, planted_writes.sh)
set -euo pipefail
compiler=$1 root=$2 stamp=$3 source=$4 pattern=$5
relative=${6:-${source#"$root"/}}
names="(^|[^A-Za-z0-9_])(${pattern})([^A-Za-z0-9_]|$)"
# A macro's whole text, continued lines joined, with its file and line.
macros=$(awk '
  /^[ \t]*#[ \t]*define/ { text = $0; line = FNR
    while (text ~ /\\$/ && (getline next_line) > 0) text = substr(text, 1, length(text) - 1) " " next_line
    print FILENAME ":" line ": " text }' "$source" | grep -E "$names" || true)
if [[ -n "$macros" ]]; then
  printf '%s\n' "$macros" | sed 's/$/\n  a macro names a field marked TQ_HOMED: write it from its home, in a function/' >&2
  exit 1
fi
case "$relative" in
  *.h) language=(-x c++-header) homes=() ;;
  *)
    language=()
    home=${relative%.cpp}
    homes=("-DTARQUELL_HOME_${home//\//_}")
    # The game record's own file makes and frees every field: it is every home.
    if [[ "$relative" == world/game/game.cpp ]]; then
      mapfile -t homes < <(grep -o 'TARQUELL_HOME_[A-Za-z0-9_]*' "$root/world/game/state_homes.h" | sort -u | sed 's/^/-D/')
    fi
    ;;
esac
# Every write outside its home named, not the first few.
limit=()
if "$compiler" --version 2>/dev/null | grep -q clang; then limit=(-ferror-limit=0); fi
if grep -Eq "$names" "$source"; then
  "$compiler" -std=c++20 -fsyntax-only "${limit[@]}" "${language[@]}" -I"$root" -DTARQUELL_HOMES_CHECK "${homes[@]}" \
    -MD -MF "$stamp.d" -MT "$stamp" "$source"
else
  printf '%s: %s\n' "$stamp" "$source" >"$stamp.d"
fi
touch "$stamp"
