#!/usr/bin/env bash
# Configures and builds one build tree: build.sh release|asan [targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}; shift || true
case "$kind" in
    release) dir=build/release; flags=(-DCMAKE_BUILD_TYPE=Release -DKESTAVO_WERROR=ON) ;;
    asan) dir=build/asan; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTAVO_SANITIZE=ON -DKESTAVO_BENCH=OFF -DKESTAVO_FUZZ=ON -DKESTAVO_WERROR=ON -DCMAKE_CXX_COMPILER=clang++) ;;
    *) echo "usage: build.sh release|asan [targets...]" >&2; exit 2 ;;
esac
if [[ ! -f "$dir/build.ninja" ]]; then
    cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
else
    # An older tree takes up options added since it was made.
    cmake "$dir" "${flags[@]}" >/dev/null
fi
if [[ $# -gt 0 ]]; then
    cmake --build "$dir" --target "$@"
else
    cmake --build "$dir"
fi
