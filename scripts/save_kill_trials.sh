#!/usr/bin/env bash
# save_kill_trials.sh [--build DIR] [TRIALS]
#
# The running save killed with SIGKILL at TRIALS (default 200) random moments
# of a run that saves over and over, each time loaded again with title key 3
# and checked: the game is the one before a save or after it, with the brass
# key in exactly one place. Then the same before each single rename of one
# save. Uses the launcher of the build DIR (default build-check) and its copy
# of the demo data set; prints the kill counts.
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build-check
if [ "${1:-}" = --build ]; then build=$2; shift 2; fi
trials=${1:-200}
launcher=$build/src/launcher/tarquell
[ -x "$launcher" ] || launcher=$(find "$build" -maxdepth 3 -type f -name tarquell -perm -u+x | head -n 1)
[ -x "$launcher" ] || { echo "no launcher in $build"; exit 1; }
script=$repo/tests/e2e/running_save_crash.sh
bash "$script" "$launcher" "$build/data/DATA1" random "$trials" || exit 1
bash "$script" "$launcher" "$build/data/DATA1" renames
