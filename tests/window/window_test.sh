#!/usr/bin/env bash
# The game opens a real X11 window (under Xvfb) and quits cleanly when the
# window is asked to close.  usage: window_test.sh GAME CLOSE_TOOL
set -u
game=$1 closer=$2
tmp=$(mktemp -d)
trap 'kill $xvfb_pid $game_pid 2>/dev/null; rm -rf "$tmp"' EXIT

# A free display number.
for n in $(seq 90 140); do [[ -e /tmp/.X$n-lock ]] || { disp=:$n; break; }; done
Xvfb "$disp" -screen 0 1920x1080x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${disp#:} ]] && break; sleep 0.1; done

DISPLAY=$disp SDL_VIDEODRIVER=x11 KESTAVO_SAVE_DIR="$tmp/saves" "$game" >"$tmp/game.log" 2>&1 &
game_pid=$!
# Ask the window to close (again every half second, as a player would click
# again while a busy machine is slow to start the game), then wait for a clean exit.
for attempt in $(seq 60); do
    kill -0 $game_pid 2>/dev/null || break
    DISPLAY=$disp "$closer" Kestavo 15; sent=$?
    if [[ $sent -eq 1 ]] && kill -0 $game_pid 2>/dev/null; then
        echo "the game window never appeared"; cat "$tmp/game.log"; exit 1
    fi
    for _ in $(seq 5); do
        if ! kill -0 $game_pid 2>/dev/null; then
            wait $game_pid; rc=$?
            [[ $rc -eq 0 ]] || { echo "game exited with $rc"; cat "$tmp/game.log"; exit 1; }
            echo "window opened and closed cleanly (close request $attempt)"; exit 0
        fi
        sleep 0.1
    done
done
if ! kill -0 $game_pid 2>/dev/null; then
    wait $game_pid; rc=$?
    [[ $rc -eq 0 ]] && { echo "window opened and closed cleanly"; exit 0; }
    echo "game exited with $rc"; cat "$tmp/game.log"; exit 1
fi
echo "the game did not quit after the close request"; cat "$tmp/game.log"; exit 1
