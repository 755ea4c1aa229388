#!/usr/bin/env bash
# Sets everything up and starts the demo scenario in a window. The game runs
# in a per-user game directory, never in the source tree: DATA1 there points at
# the build's copy of data/DATA1 (with the demo's plug-in), and the game
# creates its save/ beside it.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bash "$repo/scripts/install-deps.sh"
build="$repo/build-release"
# clang, the compiler the test command checks the code with.
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARQUELL_TESTS=OFF >/dev/null
ninja -C "$build" tarquell_launcher demo_data
game="${XDG_DATA_HOME:-$HOME/.local/share}/tarquell"
mkdir -p "$game"
ln -sfn "$build/data/DATA1" "$game/DATA1"
exec "$build/src/tarquell" --chdir "$game" "$@"
