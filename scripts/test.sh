#!/usr/bin/env bash
# Installs what building and the tests need, builds, and runs every test: first the Release build,
# then the sanitizer build (ASan + UBSan) with the fuzz targets and long runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
jobs=$(nproc)

echo "== formatting"
bash scripts/check_format.sh

echo "== release build"
bash scripts/build.sh release
echo "== release tests"
ctest --test-dir build/release --output-on-failure -j "$jobs"

echo "== sanitizer build"
bash scripts/build.sh asan
echo "== sanitizer tests (with long runs)"
KESTAVO_LONG=1 ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"
if [[ -x scripts/fuzz.sh ]]; then
    echo "== fuzzing"
    bash scripts/fuzz.sh build/asan 120
fi
echo "== all tests passed"
