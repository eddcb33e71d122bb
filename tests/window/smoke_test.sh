#!/usr/bin/env bash
# The shipped game in a real X11 window (Xvfb), played with still clicks and keys as a player
# plays: title -> new career -> build a car -> hire a driver -> a week with Space ->
# CHAIRMAN -> VENTURES -> FUND -> PORTFOLIO -> IPO / RENAME COMPANY -> take the company public
# -> a second week -> Ctrl+S -> close, after F11 on and off. Every step must change the picture
# above the ticker; the saved career must hold it all, and the session log the game wrote must
# replay in kestavo-sim to that very career.
# usage: smoke_test.sh GAME CLOSE_TOOL SIM
set -u
game=$1 closer=$2 sim=$3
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

source "$(dirname "$0")/player.sh"
start_display 141 190

mkdir -p "$tmp/saves"
# A seeded start: the career's first startup is one its cash can fund, every run.
SDL_VIDEODRIVER=x11 KESTAVO_SAVE_DIR="$tmp/saves" KESTAVO_UPDATE_URL=http://127.0.0.1:1/ \
    KESTAVO_SEED=1 "$game" >"$tmp/game.log" 2>&1 &
game_pid=$!
find_window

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
press space "ADVANCE WEEK"
# The press wrote the session log beside the autosave; SAVE begins it afresh.
log=$(ls "$tmp"/saves/*.log 2>/dev/null | head -1)
[[ -n "$log" ]] || fail "no session log was written"
cp "$log" "$tmp/session.log"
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
    "two weeks went by": s["week"] == 3,
    "a venture was funded": len(s["ventures"]) == 1,
    "the company is listed": s["company_ticker"] != "",
}
bad = [k for k, ok in checks.items() if not ok]
for k in bad: print("smoke: not so:", k)
sys.exit(1 if bad else 0)
EOF
# Everything played since the career began, replayed by the rules engine, is the saved career.
printf '%s\n' "{\"op\":\"replay\",\"path\":\"$tmp/session.log\"}" \
    "{\"op\":\"save\",\"path\":\"$tmp/replayed.json\"}" | "$sim" >"$tmp/replay.out" 2>&1
grep -q '"ok": false' "$tmp/replay.out" &&
    fail "the session log does not replay: $(head -c 2000 "$tmp/replay.out")"
python3 - "$save" "$tmp/replayed.json" <<'EOF' || fail "the replayed career differs from the saved one"
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
for doc in (a, b):
    doc["_meta"].pop("saved_at", None)
if a != b:
    for k in a:
        if a.get(k) != b.get(k): print("smoke: differs at", k)
    sys.exit(1)
EOF
echo "smoke: the career loop works in a real window, and its session log replays to it"
