# Checks shared by the install and package tests. Each prints what is wrong and fails.

fail() { echo "FAIL: $*"; exit 1; }

# A tool the test cannot do without: skip (exit 77) when this machine lacks it.
need() {
    command -v "$1" >/dev/null 2>&1 || { echo "SKIP: $1 is not installed (scripts/setup.sh installs it)"; exit 77; }
}

# WIDTHxHEIGHT of a PNG file, read from its header.
png_size() {
    local sig w h
    sig=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [[ $sig == 89504e470d0a1a0a ]] || { echo "not-a-png"; return; }
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$1")
    echo "${w}x${h}"
}

# The layout a desktop expects under PREFIX (/usr or an install prefix).
check_tree() {
    local prefix=$1 version=$2 app=$3 sizes=$4
    local t
    for t in kestavo kestavo-sim kestavo-shot; do
        [[ -x $prefix/bin/$t ]] || fail "bin/$t is missing or not executable"
        [[ $("$prefix/bin/$t" --version) == "$t $version" ]] || fail "bin/$t --version does not say $version"
    done
    local desktop=$prefix/share/applications/$app.desktop
    [[ -f $desktop ]] || fail "no desktop entry $desktop"
    grep -qx 'Exec=kestavo' "$desktop" || fail "the desktop entry does not run kestavo"
    grep -qx "Icon=$app" "$desktop" || fail "the desktop entry does not name the icon $app"
    grep -Eq '^Categories=(.*;)?Game;(.*;)?Simulation;' "$desktop" \
        || grep -Eq '^Categories=(.*;)?Simulation;(.*;)?Game;' "$desktop" \
        || fail "the desktop entry is not in Game;Simulation;"
    local meta=$prefix/share/metainfo/$app.metainfo.xml
    [[ -f $meta ]] || fail "no metainfo $meta"
    grep -q "<release version=\"$version\"" "$meta" || fail "the metainfo does not release $version"
    grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$meta" || fail "the metainfo does not launch $app.desktop"
    local s png
    for s in $sizes; do
        png=$prefix/share/icons/hicolor/${s}x${s}/apps/$app.png
        [[ -f $png ]] || fail "no ${s}px icon"
        [[ $(png_size "$png") == "${s}x${s}" ]] || fail "the ${s}px icon is $(png_size "$png")"
    done
}

# The installed game saves as a packaged run: "Kestavo Saves" beside its application folder.
check_packaged_save() {
    local prefix=$1 work=$2
    mkdir -p "$work/home"
    local out
    out=$(printf '%s\n' '{"op":"new","team":"Vega Motorsport","manager":"Ada","tier":"bronze"}' \
            '{"op":"call","name":"save_game","args":[]}' |
          env -u KESTAVO_SAVE_DIR -u APPDATA HOME="$work/home" "$prefix/bin/kestavo-sim")
    [[ $(grep -Ec '"ok": ?true' <<<"$out") -eq 2 ]] || fail "kestavo-sim did not start and save a career: $out"
    [[ -f "$prefix/Kestavo Saves/vega_motorsport.json" ]] \
        || fail "the installed game did not save beside its application folder: $(find "$work" -name '*.json')"
}
