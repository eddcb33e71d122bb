#!/usr/bin/env bash
# The command line of the built game and tools. Each row: program, exit status, arguments,
# and the first line it must print (on stdout when it succeeds, on stderr when it does not).
#   usage: cli_test.sh KESTAVO KESTAVO_SIM KESTAVO_SHOT VERSION
set -uo pipefail
declare -A prog=([kestavo]=$1 [sim]=$2 [shot]=$3)
version=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

saves=$tmp/saves
mkdir -p "$saves"
printf '%s\n' '{"op":"new","team":"Vega Motorsport","manager":"Ada","tier":"bronze"}' \
    "{\"op\":\"save\",\"path\":\"$saves/good.json\"}" | "${prog[sim]}" >"$tmp/sim.log" ||
    { cat "$tmp/sim.log"; echo "FAIL: kestavo-sim could not write a save"; exit 1; }
head -c 300 "$saves/good.json" >"$saves/cut.json"
head -c 300 "$saves/good.json" >"$saves/cut2.json"
cp "$saves/good.json" "$saves/.cut2.json.bak"
echo '[1, 2]' >"$saves/list.json"
# Hostile files: a FIFO (never opened for a blocking read), a damaged slot whose backup leads to
# /dev/zero, and a file past the 64 MB a save may have.
mkfifo "$saves/fifo.json"
head -c 300 "$saves/good.json" >"$saves/cut3.json"
ln -s /dev/zero "$saves/.cut3.json.bak"
truncate -s 65M "$saves/huge.json"

# No display at all: only --help, --version, command-line errors and --load failures answer here.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY KESTAVO_SAVE_DIR
rows=(
    "kestavo|0|--help|Usage: kestavo [OPTION]..."
    "kestavo|0|-h|Usage: kestavo [OPTION]..."
    "kestavo|0|--version|kestavo $version"
    "kestavo|0|--windowed --version|kestavo $version"
    "kestavo|2|--frobnicate|kestavo: unknown option '--frobnicate'"
    "kestavo|2|-x --help|kestavo: unknown option '-x'"
    "kestavo|2|saves|kestavo: unexpected argument 'saves'"
    "kestavo|2|--load|kestavo: --load needs a SLOT"
    "kestavo|2|--save-dir|kestavo: --save-dir needs a DIR"
    "kestavo|2|--windowed=yes|kestavo: option '--windowed' takes no value"
    "kestavo|1|--save-dir $saves --load nosuch|kestavo: cannot load 'nosuch': no such save in $saves"
    "kestavo|1|--save-dir=$saves --load cut|kestavo: cannot load 'cut': damaged: the file ends early"
    "kestavo|1|--load=cut.json --save-dir $saves|kestavo: cannot load 'cut': damaged: the file ends early"
    "kestavo|1|--save-dir $saves --load cut2|kestavo: cannot load 'cut2': damaged: the file ends early (its backup can be restored on the load screen)"
    "kestavo|1|--save-dir $saves --load list|kestavo: cannot load 'list': not a Kestavo career"
    "kestavo|1|--save-dir $saves --load ../good|kestavo: cannot load '../good': not a save slot"
    "kestavo|1|--save-dir $saves --load fifo|kestavo: cannot load 'fifo': not a save file: not a regular file"
    "kestavo|1|--save-dir $saves --load cut3|kestavo: cannot load 'cut3': damaged: the file ends early"
    "kestavo|1|--save-dir $saves --load huge|kestavo: cannot load 'huge': damaged: too large"
    "sim|0|--help|kestavo-sim - the Kestavo rules engine, headless"
    "sim|0|--version|kestavo-sim $version"
    "sim|2|--frobnicate|kestavo-sim: unknown argument --frobnicate (try --help)"
    "shot|0|--help|usage: kestavo-shot --screen NAME [--theme light|dark] [--save FILE] [--frames N]"
    "shot|0|--version|kestavo-shot $version"
    "shot|2|--frobnicate|kestavo-shot: unknown argument '--frobnicate'"
)
for row in "${rows[@]}"; do
    IFS='|' read -r who want args expect <<<"$row"
    read -r -a argv <<<"$args"
    timeout 20 "${prog[$who]}" "${argv[@]}" >"$tmp/out" 2>"$tmp/err"
    got=$?
    [[ $got -eq $want ]] || { fail "$who $args: exit $got, not $want"; cat "$tmp/err"; continue; }
    if [[ $want -eq 0 ]]; then first=$(head -n1 "$tmp/out"); else first=$(head -n1 "$tmp/err"); fi
    [[ $first == "$expect" ]] || fail "$who $args: first line '$first', not '$expect'"
    if [[ $who == kestavo && $want -eq 2 ]]; then
        # One line of what is wrong, then where to read more; not the whole usage.
        [[ $(sed -n 2p "$tmp/err") == "Try 'kestavo --help' for more information." ]] ||
            fail "$who $args: no pointer to --help on stderr"
        [[ $(wc -l <"$tmp/err") -eq 2 ]] || fail "$who $args: $(wc -l <"$tmp/err") lines on stderr, not 2"
        [[ ! -s $tmp/out ]] || fail "$who $args: printed on stdout"
    fi
done

# --replay answers on stdout, and its status says whether the log played through.
echo '{"op":"seed","value":1}' >"$tmp/not_a_log.log"
for row in "nosuch.log|cannot read" "not_a_log.log|a log starts with the career it began from"; do
    IFS='|' read -r file expect <<<"$row"
    timeout 20 "${prog[sim]}" --replay "$tmp/$file" >"$tmp/out" 2>"$tmp/err"
    got=$?
    [[ $got -eq 1 && $(cat "$tmp/out") == *"$expect"* ]] ||
        fail "sim --replay $file: exit $got, said '$(cat "$tmp/out")'"
done

# The environment names the save folder just as --save-dir does.
KESTAVO_SAVE_DIR=$saves timeout 20 "${prog[kestavo]}" --load cut 2>"$tmp/err"
[[ $? -eq 1 && $(head -n1 "$tmp/err") == "kestavo: cannot load 'cut': damaged: the file ends early" ]] ||
    fail "KESTAVO_SAVE_DIR was not used: $(cat "$tmp/err")"

# A career that loads opens: the game keeps running until stopped.
timeout 3 "${prog[kestavo]}" --save-dir "$saves" --load good --fullscreen >"$tmp/out" 2>"$tmp/err"
[[ $? -eq 124 ]] || fail "--load good did not keep the game running: $(cat "$tmp/err")"

# Without a usable video driver the game says so and stops, instead of running unseen.
for display in "" ":4242"; do
    start=$(date +%s)
    if [[ -z $display ]]; then
        env -u SDL_VIDEODRIVER timeout 20 "${prog[kestavo]}" >"$tmp/out" 2>"$tmp/err"
    else
        env -u SDL_VIDEODRIVER DISPLAY=$display timeout 20 "${prog[kestavo]}" >"$tmp/out" 2>"$tmp/err"
    fi
    got=$? took=$(($(date +%s) - start))
    [[ $got -eq 1 ]] || fail "no display '$display': exit $got, not 1"
    [[ $took -le 5 ]] || fail "no display '$display': took ${took}s to give up"
    [[ $(head -n1 "$tmp/err") == "kestavo: cannot open a window: "* ]] ||
        fail "no display '$display': said '$(head -n1 "$tmp/err")'"
    [[ $(wc -l <"$tmp/err") -eq 1 ]] || fail "no display '$display': more than one line: $(cat "$tmp/err")"
done

[[ $failures -eq 0 ]] || { echo "$failures failure(s)"; exit 1; }
echo "ok: ${#rows[@]} command lines, the save folder from the environment, --load, no display"
