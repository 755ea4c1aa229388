#!/usr/bin/env bash
# Runs a program with a planted fault and passes only when the sanitizer's
# report (the second argument, by default a signed overflow's) ended it with a
# failure: in a build where reports only print, every other test could pass
# with undefined behaviour in it.
program=$1
report=${2:-'runtime error: signed integer overflow'}
if output=$("$program" 2>&1); then
  echo "the planted fault ran to its end: sanitizer reports are not fatal in this build"
  echo "$output"
  exit 1
fi
if ! grep -q "$report" <<<"$output"; then
  echo "the program failed without the expected sanitizer report:"
  echo "$output"
  exit 1
fi
if grep -q 'planted fault survived' <<<"$output"; then
  echo "the program went on after the report"
  exit 1
fi
exit 0
