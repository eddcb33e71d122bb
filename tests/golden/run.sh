#!/usr/bin/env bash
# The golden transcripts. Each NAME.jsonl beside this script is fed to kestavo-sim and its
# answers are compared, line by line, with NAME.expected; the long-career player's seasons
# (golden_long_career) are compared with long_career.expected. With --update the answers are
# written into the expected files instead: for a deliberate change, whose diff is reviewed.
#   usage: run.sh [--update] KESTAVO_SIM GOLDEN_LONG_CAREER [NAME...]
set -uo pipefail
shopt -s nullglob
here=$(cd "$(dirname "$0")" && pwd)
update=0
if [[ ${1:-} == --update ]]; then
    update=1
    shift
fi
if [[ $# -lt 2 ]]; then
    echo "usage: run.sh [--update] KESTAVO_SIM GOLDEN_LONG_CAREER [NAME...]" >&2
    exit 2
fi
sim=$(realpath "$1") long=$(realpath "$2")
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A script that saves writes in a folder of its own, never the player's.
export KESTAVO_SAVE_DIR=$tmp/saves

names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
    for f in "$here"/*.jsonl; do names+=("$(basename "$f" .jsonl)"); done
    names+=(long_career)
    # An expected file nothing produces any more is a transcript lost without review.
    for f in "$here"/*.expected; do
        n=$(basename "$f" .expected)
        [[ $n == long_career || -f $here/$n.jsonl ]] || names+=("$n")
    done
fi

# The line cut to about 200 characters around character `at` (from 0), when it is longer.
excerpt() {
    local line=$1 at=$2
    if [[ ${#line} -le 200 ]]; then
        printf '%s' "$line"
        return
    fi
    local from=$((at > 60 ? at - 60 : 0))
    [[ $from -gt 0 ]] && printf '...'
    printf '%s' "${line:from:200}"
    [[ $((from + 200)) -lt ${#line} ]] && printf '...'
}

# Compares the answers with the expected ones; on a difference prints the first one and the
# number of lines that differ, and fails.
compare() {
    local name=$1 script=$2 expected=$3 actual=$4
    local -a want got requests=()
    mapfile -t want <"$expected"
    mapfile -t got <"$actual"
    [[ -n $script ]] && mapfile -t requests <"$script"
    local n=$((${#want[@]} > ${#got[@]} ? ${#want[@]} : ${#got[@]}))
    local first=-1 differing=0 i
    for ((i = 0; i < n; i++)); do
        if [[ $i -ge ${#want[@]} || $i -ge ${#got[@]} || ${want[i]} != "${got[i]}" ]]; then
            differing=$((differing + 1))
            [[ $first -lt 0 ]] && first=$i
        fi
    done
    [[ $first -lt 0 ]] && return 0

    local w=${want[first]-<no line>} g=${got[first]-<no line>} at=0
    while [[ $at -lt ${#w} && ${w:at:1} == "${g:at:1}" ]]; do at=$((at + 1)); done
    echo "FAIL $name: line $((first + 1)) differs ($differing of $n lines differ;" \
        "${#want[@]} expected, ${#got[@]} answered)"
    if [[ -n $script ]]; then
        echo "  request:  ${requests[first]-<no request>}"
    fi
    echo "  expected: $(excerpt "$w" "$at")"
    echo "  actual:   $(excerpt "$g" "$at")"
    echo "  (first different character: $((at + 1)))"
    return 1
}

passed=0 failed=0
for name in "${names[@]}"; do
    expected=$here/$name.expected actual=$tmp/$name.actual err=$tmp/$name.err
    script=""
    if [[ $name == long_career ]]; then
        (cd "$tmp" && "$long") >"$actual" 2>"$err"
        status=$?
    else
        script=$here/$name.jsonl
        if [[ ! -f $script ]]; then
            echo "FAIL $name: $name.expected has no $name.jsonl"
            failed=$((failed + 1))
            continue
        fi
        # The random source is seeded first, or the answers would change from run to run.
        if ! head -n1 "$script" | grep -Eq '^\{ *"op" *: *"seed" *, *"value" *: *[0-9]+ *\} *$'; then
            echo "FAIL $name: the first line of $name.jsonl must be {\"op\":\"seed\",\"value\":N}"
            failed=$((failed + 1))
            continue
        fi
        (cd "$tmp" && "$sim" <"$script") >"$actual" 2>"$err"
        status=$?
    fi
    if [[ $status -ne 0 || -s $err ]]; then
        echo "FAIL $name: exit status $status"
        head -n 40 "$err"
        failed=$((failed + 1))
        continue
    fi

    if [[ $update -eq 1 ]]; then
        if [[ ! -f $expected ]]; then
            cp "$actual" "$expected"
            echo "wrote:     $name.expected (new, $(wc -l <"$expected") lines)"
        elif cmp -s "$expected" "$actual"; then
            echo "unchanged: $name.expected"
        else
            changed=$(diff "$expected" "$actual" | grep -c '^>')
            cp "$actual" "$expected"
            echo "rewrote:   $name.expected ($changed lines new or changed)"
        fi
        passed=$((passed + 1))
    elif [[ ! -f $expected ]]; then
        echo "FAIL $name: no $name.expected (write it with scripts/golden.sh update $name)"
        failed=$((failed + 1))
    elif compare "$name" "$script" "$expected" "$actual"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
done

if [[ $update -eq 1 ]]; then
    echo "updated $passed transcript(s); review the change with: git diff -- tests/golden"
    [[ $failed -eq 0 ]] || { echo "$failed transcript(s) could not be run"; exit 1; }
    exit 0
fi
if [[ $failed -ne 0 ]]; then
    echo "$failed of $((passed + failed)) transcript(s) differ from their expected answers."
    echo "After a deliberate change: scripts/golden.sh update, then review git diff -- tests/golden"
    exit 1
fi
echo "ok: $passed transcript(s) match their expected answers"
