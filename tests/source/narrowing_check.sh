#!/usr/bin/env bash
# Fails on a cast to an 8- or 16-bit type (or short, char) in the game's
# layers that neither goes through the field rules nor says why its value is
# no number from outside. A number from a data file, a save, a script, a
# plug-in or a typed answer enters a narrow field by the amount rule
# (FitAmount, StoreAmount, AsAmount, ClampTo), the code rule (FitCode,
# StoreCode, AsCode, LowByte) or the name rule (FitName, AsName)
# (framework/utilities/checked_numbers.h); a cast that narrows something of
# the program's own (a character for <cctype>, a mask of a record's own
# bits, a keyword table's code, a value already held to the field) carries
# the marker "// narrow: <why>" on its line.
#
# It fails, too, where the two rules meet: the one rule of old that served
# amounts and codes alike (FitField, StoreFitted) is gone, and no rule takes
# another's result whole (FitAmount<int16_t>(FitCode<uint16_t>(v)) makes
# every value past both ranges -1), so each value enters its field once, by
# the rule its reader names.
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
  echo "narrowing check: $(echo "$found" | wc -l) cast(s) to a narrow type outside the field rules and without a" \
       "\"// narrow: <why>\" marker (see framework/utilities/checked_numbers.h)"
  exit 1
fi
rule='(FitAmount|FitCode|FitByRule|LowByte|ClampTo|ClampShort|ClampToInt32|StoreAmount|StoreCode|StoreClamped)'
inner='(FitAmount|FitCode|FitByRule|LowByte|ClampTo|ClampShort|ClampToInt32)'
# The old mixed rule by name, and a rule whose whole argument is another
# rule's result (as written, or widened first with int64_t{...}).
mixed=$(grep -rnwE --include='*.cpp' --include='*.h' 'FitField|StoreFitted' src || true)
composed=$(grep -rnE --include='*.cpp' --include='*.h' \
             "\\b${rule}(<[^<>()]*>)?\\([[:space:]]*(int64_t\\{[[:space:]]*)?${inner}(<[^<>()]*>)?\\([^()]*\\)[[:space:]]*\\}?[[:space:]]*\\)" \
             src | grep -v '^src/framework/utilities/checked_numbers.h:' || true)
if [[ -n $mixed || -n $composed ]]; then
  [[ -n $mixed ]] && echo "$mixed"
  [[ -n $composed ]] && echo "$composed"
  echo "narrowing check: the amount and code rules mixed: FitField or StoreFitted used, or one rule's result" \
       "passed whole into another (each value enters its field once, by FitAmount or FitCode)"
  exit 1
fi
echo "narrowing check: no narrowing cast outside the field rules, and the amount and code rules kept apart"
