#!/usr/bin/env bash
# With the update check turned off in SETTINGS the game opens no network socket at all (only
# the X server's local one); with it on, the title screen's one request does open one, which
# shows the trace would see it. Runs the game in a real X11 window (Xvfb) under strace.
# usage: network_test.sh GAME CLOSE_TOOL    (exit 77, skipped, without a working strace)
set -u
game=$1 closer=$2
tmp=$(mktemp -d)
xvfb_pid= game_pid=
trap 'kill $game_pid 2>/dev/null; kill $xvfb_pid 2>/dev/null; rm -rf "$tmp"' EXIT

fail() {
    echo "network: $*"
    echo "--- game output"; cat "$tmp/game.log" 2>/dev/null
    exit 1
}
command -v strace >/dev/null && strace -f -qq -o /dev/null true 2>/dev/null ||
    { echo "skip: no strace that can trace here"; exit 77; }
for tool in Xvfb xdotool xwd; do
    command -v $tool >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done
source "$(dirname "$0")/player.sh"
start_display 241 290

# Runs the title screen for a few seconds with the check `on` or off; leaves the trace.
run_title() {  # on|off
    rm -rf "$tmp/saves"
    mkdir -p "$tmp/saves"
    local flag=true
    [[ $1 == off ]] && flag=false
    echo "{\"update_check\": $flag}" >"$tmp/saves/profile.json"
    SDL_VIDEODRIVER=x11 KESTAVO_SAVE_DIR="$tmp/saves" KESTAVO_UPDATE_URL=http://127.0.0.1:9/ \
        strace -f -qq -e trace=socket -o "$tmp/trace.$1" "$game" >"$tmp/game.log" 2>&1 &
    game_pid=$!
    find_window
    sleep 3
    "$closer" Kestavo 15 >/dev/null
    for _ in $(seq 50); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $game_pid 2>/dev/null && fail "the game did not quit when its window was closed"
    wait $game_pid
    game_pid=
}

run_title off
if grep -E 'socket\(AF_INET6?,' "$tmp/trace.off"; then
    fail "with the check off the game opened a network socket"
fi
run_title on
grep -qE 'socket\(AF_INET6?,' "$tmp/trace.on" ||
    fail "with the check on no network socket was seen: the trace cannot be trusted"
echo "network: no socket without the player's consent"
