#!/usr/bin/env bash
# Installs what is missing, builds the game and the sample game folder, and plays
# it. A second run installs nothing, reconfigures nothing and rebuilds only what
# changed, then starts the game at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build"
"$root/tools/setup/deps.sh" play "$build/.deps-play"
# configured once; a later build reconfigures by itself when a CMake file changed
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -GNinja -DCMAKE_BUILD_TYPE=Release \
    -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_FUZZ=OFF
fi
cmake --build "$build" --target velmora sample_game
cd "$build/sample-game"
exec "$build/velmora"
