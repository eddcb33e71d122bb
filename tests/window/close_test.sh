#!/usr/bin/env bash
# Nothing a player made is lost to the window's own close or to a killed process, in a real X11
# window (Xvfb): a close request after two weeks opens the quit dialog and CANCEL plays on; a
# kill -9 after another week leaves an autosave that loads at that week; SIGTERM after a
# purchase writes the autosave and quits cleanly. The window carries the desktop entry's class,
# a minimum size and the game's icon, and reopens at the size it was left at.
# usage: close_test.sh GAME CLOSE_TOOL SIM
set -u
game=$1 closer=$2 sim=$3
tmp=$(mktemp -d)
xvfb_pid= game_pid=
trap 'kill -9 $game_pid 2>/dev/null; kill $xvfb_pid 2>/dev/null; rm -rf "$tmp"' EXIT

fail() {
    echo "close: $*"
    echo "--- game output"; cat "$tmp/game.log"
    exit 1
}
for tool in Xvfb xdotool xwd python3; do
    command -v $tool >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

source "$(dirname "$0")/player.sh"
start_display 191 240
mkdir -p "$tmp/saves"

start_game() {
    SDL_VIDEODRIVER=x11 KESTAVO_SAVE_DIR="$tmp/saves" KESTAVO_UPDATE_URL=http://127.0.0.1:1/ \
        "$game" "$@" >"$tmp/game.log" 2>&1 &
    game_pid=$!
    find_window
}
week_of() {  # file
    python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["week"])' "$1"
}

start_game
# The window in the desktop: the desktop entry's class, and never smaller than can be read.
if command -v xprop >/dev/null; then
    xprop -id "$win" WM_CLASS | grep -q '"net.kestavo.Kestavo"' ||
        fail "the window's class is not the desktop entry's: $(xprop -id "$win" WM_CLASS)"
    xprop -id "$win" WM_NORMAL_HINTS | grep -q 'minimum size: 768 by 480' ||
        fail "the window has no minimum size: $(xprop -id "$win" WM_NORMAL_HINTS)"
    xprop -id "$win" _NET_WM_ICON | grep -q 'Icon (64 x 64)' ||
        fail "the window has no icon: $(xprop -id "$win" _NET_WM_ICON | head -c 200)"
fi
click 640 437 "NEW CAREER"
click 350 274 "the company name field"
type_text "Close Racing"
click 1085 752 "START CAREER"
press space "ADVANCE WEEK"
press space "ADVANCE WEEK"
auto="$tmp/saves/close_racing.autosave.json"
[[ -f "$auto" ]] || fail "no autosave after two weeks"
[[ $(week_of "$auto") == 3 ]] || fail "the autosave is not at week 3"
[[ -f "$tmp/saves/close_racing.json" ]] && fail "the autosave wrote the player's own slot"

# The window manager's close: the game asks instead of quitting.
before=$(picture)
"$closer" Kestavo 15 >/dev/null || fail "the close request could not be sent"
changed_from "$before" || fail "the close request showed nothing"
sleep 1
kill -0 $game_pid 2>/dev/null || fail "the game quit with two unsaved weeks"
click 530 525 "CANCEL"
press space "the race weekend after CANCEL (run without the player)"
press space "ADVANCE WEEK after CANCEL"
[[ $(week_of "$auto") == 4 ]] || fail "the career did not play on after CANCEL"

# Killed outright: the autosave holds the last week.
kill -9 $game_pid
wait $game_pid 2>/dev/null
game_pid=
printf '%s\n' "{\"op\":\"load\",\"path\":\"$auto\"}" '{"op":"state"}' | "$sim" >"$tmp/sim.out" ||
    fail "kestavo-sim could not run"
python3 - "$tmp/sim.out" <<'PY' || fail "the autosave does not load at week 4"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
sys.exit(0 if lines[0]["ok"] and lines[1]["state"]["week"] == 4 else 1)
PY

# The autosave opens straight into HQ; a car built since, SIGTERM (a logout) writes it and quits.
start_game --load close_racing.autosave
press 3 "the CARS tab"
click 320 450 "BUILD RACE CAR"
xdotool windowsize "$win" 1000 625
sleep 1
kill -TERM $game_pid
for _ in $(seq 50); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $game_pid 2>/dev/null && fail "SIGTERM did not end the game"
wait $game_pid || fail "the game exited with $? after SIGTERM"
game_pid=
python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); sys.exit(0 if s["week"] == 4 and len(s["cars"]) == 1 else 1)' "$auto" ||
    fail "SIGTERM left the autosave behind the career"

# The window's size was remembered on the way out, and the next start opens at it.
python3 -c 'import json,sys; w=json.load(open(sys.argv[1]))["window"]; sys.exit(0 if (w["w"], w["h"]) == (1000, 625) else 1)' \
    "$tmp/saves/profile.json" || fail "the window's size was not remembered: $(cat "$tmp/saves/profile.json")"
start_game
[[ $WIDTH == 1000 && $HEIGHT == 625 ]] || fail "the window reopened at ${WIDTH}x${HEIGHT}, not 1000x625"
"$closer" Kestavo 15 >/dev/null
for _ in $(seq 50); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $game_pid 2>/dev/null && fail "the title screen did not quit when its window was closed"
game_pid=
echo "close: nothing was lost to a close, a kill or a logout; the window kept its size"
