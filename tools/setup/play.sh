#!/usr/bin/env bash
# Installs what is missing, builds the game and the sample game, and plays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tools/setup/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_FUZZ=OFF
cmake --build "$root/build" -j"$(nproc)"
cmake --build "$root/build" --target sample_game -j"$(nproc)"
cd "$root/build/sample-game"
exec "$root/build/velmora"
