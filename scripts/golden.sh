#!/usr/bin/env bash
# The golden transcripts (tests/golden) from the command line: builds kestavo-sim and the
# long-career printer, then checks every transcript or rewrites the expected answers.
#   usage: golden.sh [check|update] [release|asan] [NAME...]
#     check    compare the answers with the expected files (the default)
#     update   write the answers into the expected files, after a deliberate change of the
#              rules or of the random draws; then review `git diff -- tests/golden`
#     NAME     only these transcripts (a .jsonl's name, or long_career)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-check}
[[ $# -gt 0 ]] && shift
case "$mode" in
    check) flag=() ;;
    update) flag=(--update) ;;
    *) echo "usage: golden.sh [check|update] [release|asan] [NAME...]" >&2; exit 2 ;;
esac
kind=release
if [[ ${1:-} == release || ${1:-} == asan ]]; then
    kind=$1
    shift
fi
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-5} \
    bash scripts/build.sh "$kind" kestavo-sim golden_long_career >/dev/null
dir=build/$kind
exec bash tests/golden/run.sh "${flag[@]}" "$dir/kestavo-sim" "$dir/tests/golden_long_career" "$@"
