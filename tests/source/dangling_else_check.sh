#!/usr/bin/env bash
# Fails on an assertion of the test framework standing alone under an
# unbraced `if`: the macros end in an `else` of their own, which gcc reads as
# the `if`'s (-Wdangling-else), so a build with gcc and warnings as errors
# stops there while clang says nothing. Brace the `if`.
#
# usage: dangling_else_check.sh SOURCE_ROOT   (prints each offending line)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
# An `else` on the line after the assertion is the `if`'s own: gcc takes it so.
found=$(find tests fuzz bench \( -name '*.cpp' -o -name '*.h' \) | sort | xargs awk '
  function unbraced_if(s) { return s ~ /^[[:space:]]*(\}[[:space:]]*else[[:space:]]+)?if[[:space:]]*\(/ && s ~ /\)[[:space:]]*(\/\/.*)?$/ }
  function flush() { if (pending != "") print pending; pending = "" }
  FNR == 1 { flush(); last = "" }
  {
    line = $0
    if (pending != "" && line ~ /^[[:space:]]*else([^A-Za-z0-9_]|$)/) pending = ""
    flush()
    if (line ~ /^[[:space:]]*(\}[[:space:]]*else[[:space:]]+)?if[[:space:]]*\(.*\)[[:space:]]*(EXPECT|ASSERT)_[A-Z_]+[[:space:]]*\(/ && line !~ /if[[:space:]]*\(.*\)[[:space:]]*\{/)
      pending = FILENAME ":" FNR ": " line
    else if (unbraced_if(last) && line ~ /^[[:space:]]*(EXPECT|ASSERT)_[A-Z_]+[[:space:]]*\(/)
      pending = FILENAME ":" FNR ": " line
    last = line
  }
  END { flush() }' || true)
if [[ -n $found ]]; then
  echo "$found"
  echo "dangling-else check: $(echo "$found" | wc -l) test assertion(s) alone under an unbraced if"
  exit 1
fi
