#!/usr/bin/env bash
# Runs every libFuzzer target of a build for a bounded time and fails on any crash.
#   fuzz.sh BUILD_DIR [TOTAL_SECONDS]   (default 120 seconds shared by all targets)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: fuzz.sh BUILD_DIR [TOTAL_SECONDS]}
total=${2:-120}

targets=()
if [[ -d "$build/fuzz" ]]; then
    while IFS= read -r t; do targets+=("$t"); done < <(find "$build/fuzz" -maxdepth 1 -type f -name '*_fuzz' -perm -u+x | sort)
fi
if [[ ${#targets[@]} -eq 0 ]]; then
    echo "fuzz.sh: no fuzz targets in $build/fuzz (configure with -DKESTAVO_FUZZ=ON and clang++)" >&2
    exit 1
fi
per=$(( total / ${#targets[@]} ))
(( per < 5 )) && per=5

for target in "${targets[@]}"; do
    name=$(basename "$target")
    # Work on a copy of the seeds so the fuzzer's finds never land in the source tree.
    corpus="$build/fuzz-corpus/$name"
    artifacts="$build/fuzz-artifacts/$name/"
    mkdir -p "$corpus" "$artifacts"
    if [[ -d "fuzz/corpus/$name" ]]; then cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true; fi
    args=("$corpus" -max_total_time="$per" -timeout=10 -rss_limit_mb=2048 -max_len=65536
          -artifact_prefix="$artifacts" -print_final_stats=1)
    [[ -f "fuzz/$name.dict" ]] && args+=(-dict="fuzz/$name.dict")
    echo "== fuzz $name for ${per}s"
    log="$build/fuzz-artifacts/$name.log"
    status=0
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 "$target" "${args[@]}" >"$log" 2>&1 || status=$?
    tail -n 25 "$log"
    if [[ $status -ne 0 ]]; then
        echo "fuzz.sh: $name failed (exit $status); crash input in $artifacts" >&2
        exit 1
    fi
done
echo "== fuzzing passed"
