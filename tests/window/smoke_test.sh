#!/usr/bin/env bash
# The shipped game in a real X11 window (Xvfb), played with still clicks and keys as a player
# plays: title -> new career -> build a car -> hire a driver -> a week with Space ->
# CHAIRMAN -> VENTURES -> FUND -> PORTFOLIO -> IPO / RENAME COMPANY -> take the company public
# -> Ctrl+S -> close, after F11 on and off. Every step must change the picture above the ticker;
# the saved career must hold it all.
# usage: smoke_test.sh GAME CLOSE_TOOL
set -u
game=$1 closer=$2
tmp=$(mktemp -d)
xvfb_pid= game_pid=
trap 'kill $xvfb_pid $game_pid 2>/dev/null; rm -rf "$tmp"' EXIT

fail() {
    echo "smoke: $*"
    echo "--- game output"; cat "$tmp/game.log"
    exit 1
}
for tool in Xvfb xdotool xwd; do
    command -v $tool >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

# A 1304x896 screen fits the window to exactly 1280x800: window pixels are logical pixels.
for n in $(seq 141 190); do [[ -e /tmp/.X$n-lock ]] || { disp=:$n; break; }; done
Xvfb "$disp" -screen 0 1304x896x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${disp#:} ]] && break; sleep 0.1; done
export DISPLAY=$disp

mkdir -p "$tmp/saves"
SDL_VIDEODRIVER=x11 KESTAVO_SAVE_DIR="$tmp/saves" KESTAVO_UPDATE_URL=http://127.0.0.1:1/ \
    "$game" >"$tmp/game.log" 2>&1 &
game_pid=$!
win=$(timeout 20 xdotool search --sync --name '^Kestavo$' | head -1)
[[ -n "$win" ]] || fail "the game window never appeared"
sleep 1

# The picture above the news ticker (which scrolls on its own): the screen's rows from the top
# down to the window's row 770, out of the root window's raw dump.
eval "$(xdotool getwindowgeometry --shell "$win")"
picture() {
    xwd -root -silent >"$tmp/shot.xwd"
    local size row=$((1304 * 4))
    size=$(stat -c%s "$tmp/shot.xwd")
    tail -c +$((size - 896 * row + 1)) "$tmp/shot.xwd" | head -c $(((Y + 770) * row)) | md5sum | cut -d' ' -f1
}
# Waits (up to 3 s) for the picture to differ from $1.
changed_from() {
    for _ in $(seq 30); do
        [[ "$(picture)" != "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}
# A still click: the pointer moves there and rests while the game goes idle, then presses.
click() {  # x y what
    local before
    xdotool mousemove --window "$win" "$1" "$2"
    sleep 0.4
    before=$(picture)
    xdotool click 1
    changed_from "$before" || fail "clicking $3 at $1,$2 did nothing"
    sleep 0.7  # a fade
}
press() {  # keys what
    local before
    sleep 0.3
    before=$(picture)
    xdotool key --window "$win" "$1"
    changed_from "$before" || fail "pressing $1 ($2) did nothing"
    sleep 0.7
}
type_text() { xdotool type --delay 30 "$1"; sleep 0.3; }

kill -0 $game_pid 2>/dev/null || fail "the game did not start"
# Full screen and back first: with no window manager to carry it out, the picture and the
# mouse must still follow the window's real size, or every click below misses.
xdotool key --window "$win" F11
sleep 0.5
xdotool key --window "$win" F11
sleep 0.5
click 640 437 "NEW CAREER"
click 350 274 "the company name field"
type_text "Smoke Racing"
click 1085 752 "START CAREER"
press 3 "the CARS tab"
click 320 450 "BUILD RACE CAR"
press 4 "the DRIVERS tab"
click 1165 404 "HIRE on the best market driver"
press space "ADVANCE WEEK"
press 9 "the CHAIRMAN tab"
click 583 162 "the VENTURES tab"
click 553 281 "FUND on the first startup"
click 274 162 "the PORTFOLIO tab"
click 1020 451 "IPO / RENAME COMPANY"
click 952 485 "TAKE COMPANY PUBLIC"
press ctrl+s "SAVE"

# Close the window as a window manager would; the game must end cleanly.
"$closer" Kestavo 15 >/dev/null
for _ in $(seq 50); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $game_pid 2>/dev/null && fail "the game did not quit when its window was closed"
wait $game_pid || fail "the game exited with $?"
game_pid=

save=$(ls "$tmp"/saves/*.json 2>/dev/null | grep -v profile.json | head -1)
[[ -n "$save" ]] || fail "no career was saved"
python3 - "$save" <<'EOF' || fail "the saved career is missing a step"
import json, sys
s = json.load(open(sys.argv[1]))
checks = {
    "the team is the one typed": s["team"]["name"] == "Smoke Racing",
    "a car was built": len(s["cars"]) == 1,
    "a driver was hired": len(s["drivers"]) == 1,
    "a week went by": s["week"] == 2,
    "a venture was funded": len(s["ventures"]) == 1,
    "the company is listed": s["company_ticker"] != "",
}
bad = [k for k, ok in checks.items() if not ok]
for k in bad: print("smoke: not so:", k)
sys.exit(1 if bad else 0)
EOF
echo "smoke: the career loop works in a real window"
