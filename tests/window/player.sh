# A player at a real X11 window (Xvfb), for the window tests to source: a 1304x896 screen that
# fits the game's window to exactly 1280x800, so window pixels are logical pixels; still clicks
# and key presses that must each change the picture above the news ticker (which scrolls on its
# own). The sourcing script sets `tmp` (a scratch folder) and defines `fail`.

# Starts Xvfb on a free display from $1 to $2 and exports DISPLAY.
start_display() {
    local n
    for n in $(seq "$1" "$2"); do [[ -e /tmp/.X$n-lock ]] || { disp=:$n; break; }; done
    Xvfb "$disp" -screen 0 1304x896x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${disp#:} ]] && break; sleep 0.1; done
    export DISPLAY=$disp
}
# Waits for the game's window and reads its geometry (X, Y, WIDTH, HEIGHT).
find_window() {
    win=$(timeout 20 xdotool search --sync --name '^Kestavo$' | head -1)
    [[ -n "$win" ]] || fail "the game window never appeared"
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$win")"
}
# The picture above the news ticker: the screen's rows from the top down to the window's row
# 770, out of the root window's raw dump.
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
