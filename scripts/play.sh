#!/usr/bin/env bash
# Installs what building and playing need (not the test tools), builds the game and starts it.
# Its own build folder, configured without the tests, so it needs no GoogleTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
if [[ ! -f build/play/build.ninja ]]; then
    cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build build/play --target kestavo
exec build/play/kestavo
