# Checks shared by the install and package tests. Each prints what is wrong and fails.

fail() { echo "FAIL: $*"; exit 1; }

# A tool the test cannot do without: skip (exit 77) when this machine lacks it.
need() {
    command -v "$1" >/dev/null 2>&1 || { echo "SKIP: $1 is not installed (scripts/setup.sh test installs it)"; exit 77; }
}

# WIDTHxHEIGHT of a PNG file, read from its header.
png_size() {
    local sig w h
    sig=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [[ $sig == 89504e470d0a1a0a ]] || { echo "not-a-png"; return; }
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$1")
    echo "${w}x${h}"
}

# A manual page renders without a warning and documents every option its program's --help
# lists (the page is made from --help, so a missing option means the two drifted apart).
check_man_page() {
    local page=$1 program=$2 name=$3
    command -v man >/dev/null 2>&1 || { echo "note: man is not installed, $name(6) not rendered"; return; }
    local text warnings opt
    text=$(MANWIDTH=80 man -l "$page" 2>/dev/null) || fail "man -l $page"
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "$name(6) warns: $warnings"
    grep -q "^NAME" <<<"$text" || fail "$name(6) has no NAME section"
    grep -Eq "^ +$name +- " <<<"$text" || fail "$name(6) does not name $name"
    local section sections=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" "SEE ALSO")
    # The game's page also says how to play it, where its files are and what it reads.
    [[ $name == kestavo ]] && sections+=(CONTROLS FILES ENVIRONMENT)
    for section in "${sections[@]}"; do
        grep -qx "$section" <<<"$text" || fail "$name(6) has no $section section"
    done
    # Real roff, not a preformatted block: options are set in bold and the text is filled.
    grep -q '^\.nf' <(zcat -f "$page") && fail "$name(6) has a no-fill block"
    zcat -f "$page" | grep -q '\\fB\\-\\-version\\fR' || fail "$name(6) does not set --version in bold"
    local width
    width=$(MANWIDTH=60 man -l "$page" 2>/dev/null | awk '{ if (length > w) w = length } END { print w }')
    (( width <= 60 )) || fail "$name(6) does not wrap to a 60-column terminal (a line of $width)"
    for opt in $("$program" --help | grep -oE -- '(^|[ [])--?[a-z][a-z-]*' | grep -oE -- '-.*' | sort -u); do
        grep -qF -- "$opt" <<<"$text" || fail "$name(6) does not mention $opt"
    done
}

# The layout a desktop expects under PREFIX (/usr or an install prefix). INSTALLED is where
# PREFIX is when the game runs (the package's files are checked unpacked elsewhere).
check_tree() {
    local prefix=$1 version=$2 app=$3 sizes=$4 installed=${5:-$1}
    local t
    # The game and its tools where Debian puts games.
    for t in games/kestavo games/kestavo-sim games/kestavo-shot; do
        [[ -x $prefix/$t ]] || fail "$t is missing or not executable"
        [[ $("$prefix/$t" --version) == "${t#*/} $version" ]] || fail "$t --version does not say $version"
        local page=$prefix/share/man/man6/${t#*/}.6.gz
        [[ -f $page ]] || fail "no manual page ${t#*/}(6)"
        gzip -t "$page" || fail "${t#*/}(6) is not gzip"
        check_man_page "$page" "$prefix/$t" "${t#*/}"
    done
    [[ -f $prefix/share/doc/kestavo/copyright ]] || fail "no copyright file"
    local desktop=$prefix/share/applications/$app.desktop
    [[ -f $desktop ]] || fail "no desktop entry $desktop"
    grep -qx "Exec=$installed/games/kestavo" "$desktop" || fail "the desktop entry does not run $installed/games/kestavo: $(grep Exec "$desktop")"
    grep -qx "Icon=$app" "$desktop" || fail "the desktop entry does not name the icon $app"
    grep -Eq '^Categories=(.*;)?Game;(.*;)?Simulation;' "$desktop" \
        || grep -Eq '^Categories=(.*;)?Simulation;(.*;)?Game;' "$desktop" \
        || fail "the desktop entry is not in Game;Simulation;"
    local meta=$prefix/share/metainfo/$app.metainfo.xml
    [[ -f $meta ]] || fail "no metainfo $meta"
    grep -q "<release version=\"$version\"" "$meta" || fail "the metainfo does not release $version"
    grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$meta" || fail "the metainfo does not launch $app.desktop"
    grep -q '<project_license>' "$meta" || fail "the metainfo has no project_license"
    local s png svg=$prefix/share/icons/hicolor/scalable/apps/$app.svg
    [[ -f $svg ]] || fail "no scalable icon $svg"
    grep -q '<svg .*viewBox="0 0 [0-9.]* [0-9.]*"' "$svg" || fail "the scalable icon is not an SVG with a viewBox"
    for s in $sizes; do
        png=$prefix/share/icons/hicolor/${s}x${s}/apps/$app.png
        [[ -f $png ]] || fail "no ${s}px icon"
        [[ $(png_size "$png") == "${s}x${s}" ]] || fail "the ${s}px icon is $(png_size "$png")"
    done
    if command -v python3 >/dev/null; then
        python3 "$(dirname "${BASH_SOURCE[0]}")/icon_pixels.py" "$prefix"/share/icons/hicolor/*x*/apps/"$app".png ||
            fail "an icon is not pixel-crisp"
    else
        echo "note: python3 is not installed, the icons' pixels not checked"
    fi
}

# The installed game saves as a packaged run: "Kestavo Saves" beside its application folder.
check_packaged_save() {
    local prefix=$1 work=$2
    mkdir -p "$work/home"
    local out
    out=$(printf '%s\n' '{"op":"new","team":"Vega Motorsport","manager":"Ada","tier":"bronze"}' \
            '{"op":"call","name":"save_game","args":[]}' |
          env -u KESTAVO_SAVE_DIR -u APPDATA HOME="$work/home" "$prefix/games/kestavo-sim")
    [[ $(grep -Ec '"ok": ?true' <<<"$out") -eq 2 ]] || fail "kestavo-sim did not start and save a career: $out"
    [[ -f "$prefix/Kestavo Saves/vega_motorsport.json" ]] \
        || fail "the installed game did not save beside its application folder: $(find "$work" -name '*.json')"

    # Run from the user's own prefix (~/.local), the game saves in the XDG data folder, and the
    # careers an earlier version kept in ~/Kestavo are copied there once and left in place.
    local user=$work/user
    mkdir -p "$user/.local" "$user/Kestavo"
    cp -r "$prefix/games" "$user/.local/"
    echo '{"gold_cups": 2}' >"$user/Kestavo/profile.json"
    cp "$prefix/Kestavo Saves/vega_motorsport.json" "$user/Kestavo/old_career.json"
    local save='{"op":"new","team":"Nova Racing","manager":"Ada","tier":"bronze"}
{"op":"call","name":"save_game","args":[]}'
    env -u KESTAVO_SAVE_DIR -u APPDATA -u XDG_DATA_HOME HOME="$user" \
        "$user/.local/games/kestavo-sim" <<<"$save" >/dev/null
    local data=$user/.local/share/kestavo
    [[ -f "$data/nova_racing.json" ]] || fail "the installed game did not save in ~/.local/share/kestavo: $(find "$user" -name '*.json')"
    [[ -f "$data/old_career.json" && -f "$data/profile.json" ]] || fail "~/Kestavo was not copied into the data folder"
    [[ -f "$user/Kestavo/old_career.json" ]] || fail "~/Kestavo was not left in place"
    env -u KESTAVO_SAVE_DIR -u APPDATA HOME="$user" XDG_DATA_HOME="$work/xdg" \
        "$user/.local/games/kestavo-sim" <<<"$save" >/dev/null
    [[ -f "$work/xdg/kestavo/nova_racing.json" ]] || fail "XDG_DATA_HOME was not followed: $(find "$work" -name 'nova*')"
}
