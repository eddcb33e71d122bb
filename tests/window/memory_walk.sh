#!/usr/bin/env bash
# The game's memory in a real window after a long walk: the shipped game in Xvfb (1920x1080,
# window 1574x984) loads a career and visits the nine NAV tabs, the twelve chairman tabs and
# flies to ten WORLD cities, twice, with still clicks and keys. Prints VmRSS (MB) after each
# stretch, and the peak (VmHWM). Not part of the test suite: a measurement.
# usage: memory_walk.sh GAME SAVE_DIR SLOT
# A season-2 career to walk, from kestavo-sim:
#   printf '%s\n' '{"op":"seed","value":7}' '{"op":"new","team":"Memory Racing","tier":"platinum"}' \
#     '{"op":"call","name":"build_car","args":[]}' '{"op":"call","name":"build_car","args":[]}' \
#     '{"op":"call","name":"hire_driver","args":[0]}' '{"op":"call","name":"hire_driver","args":[0]}' \
#     '{"op":"call","name":"play","args":[60]}' '{"op":"call","name":"buy_stock","args":["VNT",1000]}' \
#     '{"op":"call","name":"buy_real_estate","args":["newyork:shop"]}' \
#     '{"op":"save","path":"saves/season2.json"}' | kestavo-sim
set -u
game=$1 saves=$2 slot=$3
tmp=$(mktemp -d)
xvfb_pid= game_pid=
trap 'kill $xvfb_pid $game_pid 2>/dev/null; rm -rf "$tmp"' EXIT

for n in $(seq 191 240); do [[ -e /tmp/.X$n-lock ]] || { disp=:$n; break; }; done
Xvfb "$disp" -screen 0 1920x1080x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${disp#:} ]] && break; sleep 0.1; done
export DISPLAY=$disp

# A copy of the save folder: the walk's flights change the career.
cp -r "$saves" "$tmp/saves"
SDL_VIDEODRIVER=x11 KESTAVO_UPDATE_URL=http://127.0.0.1:1/ \
    "$game" --save-dir "$tmp/saves" --load "$slot" >"$tmp/game.log" 2>&1 &
game_pid=$!
win=$(timeout 20 xdotool search --sync --name '^Kestavo$' | head -1)
[[ -n "$win" ]] || { echo "the game window never appeared"; cat "$tmp/game.log"; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"

rss() {  # what
    local now peak
    now=$(awk '/^VmRSS:/ {printf "%.0f", $2 / 1024}' /proc/$game_pid/status)
    peak=$(awk '/^VmHWM:/ {printf "%.0f", $2 / 1024}' /proc/$game_pid/status)
    printf '%-34s %5s MB   (peak %s MB)\n' "$1" "$now" "$peak"
}
# A still click at a logical point: the pointer moves there and rests, then presses.
click() {  # x y
    xdotool mousemove --window "$win" $(($1 * WIDTH / 1280)) $(($2 * HEIGHT / 800))
    sleep 0.3
    xdotool click 1
    sleep 0.5
}
key() {
    xdotool key --window "$win" "$1"
    sleep 1.0  # a fade
}

rss "HQ"
for round in 1 2; do
    for tab in 1 2 3 4 5 6 7 8 9; do key $tab; done
    rss "round $round: nine NAV tabs"
    key 9
    for i in $(seq 0 11); do click $((20 + i * 103 + 48)) 162; done
    rss "round $round: twelve chairman tabs"
    key 8
    # FLY on the first seven rows, then three more after scrolling the column down 250.
    for k in 1 2 3 4 5 6 0; do click 325 $((172 + k * 76 + 35)); done
    xdotool mousemove --window "$win" $((150 * WIDTH / 1280)) $((400 * HEIGHT / 800))
    for _ in 1 2 3 4 5; do xdotool click 5; sleep 0.1; done
    for k in 8 9 10; do click 325 $((172 + k * 76 - 250 + 35)); done
    rss "round $round: ten WORLD cities"
done
kill -0 $game_pid 2>/dev/null || { echo "the game ended early"; cat "$tmp/game.log"; exit 1; }
