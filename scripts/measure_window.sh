#!/usr/bin/env bash
# What the game costs in a real X11 window (Xvfb 1920x1080, the 1574x984 window that desktop
# gets): CPU of the process over 10 s left alone on HQ, over 10 s of the mouse swept across the
# HQ, and its resident memory. A measuring tool, not a test: figures depend on the machine.
# usage: measure_window.sh [GAME [SIM [ENTRY]]]   (defaults: the release build's kestavo,
# kestavo-sim, and ENTRY "load": the career opened with --load; ENTRY "title" enters it as a
# player does, from the title through LOAD CAREER and the card's LOAD, each a click whose
# release lands during the fade it starts)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/kestavo}
sim=${2:-build/release/kestavo-sim}
entry=${3:-load}
tmp=$(mktemp -d)
xvfb_pid= game_pid=
trap 'kill $xvfb_pid $game_pid 2>/dev/null; rm -rf "$tmp"' EXIT

# A career a few weeks in, saved where the game will look.
mkdir -p "$tmp/saves"
{
    echo '{"op":"new","team":"Vega Racing","manager":"Ann Lee","tier":"gold"}'
    for _ in $(seq 12); do echo '{"op":"call","name":"advance_week","args":[]}'; done
    echo "{\"op\":\"save\",\"path\":\"$tmp/saves/measure.json\"}"
} | "$sim" >/dev/null

for n in $(seq 141 190); do [[ -e /tmp/.X$n-lock ]] || { disp=:$n; break; }; done
Xvfb "$disp" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${disp#:} ]] && break; sleep 0.1; done
export DISPLAY=$disp
if [[ $entry == title ]]; then start=(); else start=(--load measure); fi
SDL_VIDEODRIVER=x11 KESTAVO_UPDATE_URL=http://127.0.0.1:1/ \
    "$game" --save-dir "$tmp/saves" "${start[@]}" >/dev/null 2>&1 &
game_pid=$!
win=$(timeout 20 xdotool search --sync --name '^Kestavo$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$win")"
sleep 3
if [[ $entry == title ]]; then
    # Logical points scaled to the window (the picture fills it at this size).
    at() { xdotool mousemove --window "$win" $(($1 * WIDTH / 1280)) $(($2 * HEIGHT / 800)); }
    at 640 511; sleep 0.5; xdotool click 1; sleep 1.5   # LOAD CAREER
    at 1060 213; sleep 0.5; xdotool click 1; sleep 3    # LOAD on the newest card
fi

ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
percent() { awk -v t="$1" -v hz="$hz" -v s="$2" 'BEGIN { printf "%.1f", 100 * t / hz / s }'; }

xdotool mousemove --window "$win" 5 5
sleep 1
t0=$(ticks)
sleep 10
idle=$(percent $(($(ticks) - t0)) 10)

# Passes across the window, left and right in turn at six heights, a move every 8 ms for 10 s
# (one xdotool run per pass, so the moves come as fast as a hand's).
t0=$(ticks)
end=$((SECONDS + 10))
pass=0
while ((SECONDS < end)); do
    y=$((HEIGHT * (12 + pass % 6 * 14) / 100))
    moves=()
    for k in $(seq 0 1 100); do
        ((pass % 2 == 0)) && x=$((WIDTH * k / 100)) || x=$((WIDTH * (100 - k) / 100))
        moves+=(mousemove --window "$win" "$x" "$y" sleep 0.008)
    done
    xdotool "${moves[@]}"
    pass=$((pass + 1))
done
sweep=$(percent $(($(ticks) - t0)) 10)
rss=$(awk '/VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$game_pid/status")

echo "idle on HQ: $idle % of a core"
echo "mouse sweep over HQ: $sweep % of a core"
echo "resident memory: $rss MB"
