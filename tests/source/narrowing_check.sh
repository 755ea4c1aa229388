#!/usr/bin/env bash
# Fails on a cast to an 8- or 16-bit type (or short, char) in the game's
# layers that neither goes through the field rule nor says why its value is
# no number from outside. A number from a data file, a save, a script, a
# plug-in or a typed answer enters a narrow field by FitField, StoreFitted,
# FitName or ClampTo (framework/utilities/checked_numbers.h); a cast that
# narrows something of the program's own (a character for <cctype>, a mask
# of a record's own bits, a keyword table's code, a value already held to
# the field) carries the marker "// narrow: <why>" on its line.
#
# usage: narrowing_check.sh SOURCE_ROOT   (prints each offending line)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
narrow='(const[[:space:]]+)?(u?int(8|16)_t|(unsigned[[:space:]]+|signed[[:space:]]+)?(short|char)([[:space:]]+int)?)'
# static_cast<T>(, a C cast (T) before an operand, a functional cast T(.
casts="static_cast<[[:space:]]*${narrow}[[:space:]]*>|\\([[:space:]]*${narrow}[[:space:]]*\\)[[:space:]]*[-~!(A-Za-z0-9_]|(^|[^A-Za-z0-9_:.>])(u?int(8|16)_t)\\("
found=$(grep -rnE --include='*.cpp' --include='*.h' "$casts" src/gamedata src/display src/world src/script src/ui src/tools |
        grep -vE '//[[:space:]]*narrow:[[:space:]]*[^[:space:]]' |
        grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' |
        grep -vE '(sizeof|alignof)[[:space:]]*\(' |
        grep -vE 'new[[:space:]]*(\([^)]*\))?[[:space:]]*u?int(8|16)_t[[:space:]]*\(' || true)
if [[ -n $found ]]; then
  echo "$found"
  echo "narrowing check: $(echo "$found" | wc -l) cast(s) to a narrow type outside the field rule and without a" \
       "\"// narrow: <why>\" marker (see framework/utilities/checked_numbers.h)"
  exit 1
fi
echo "narrowing check: no narrowing cast outside the field rule"
