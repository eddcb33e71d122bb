#!/usr/bin/env bash
# `cpack -G DEB` builds kestavo_VERSION_ARCH.deb declaring its run-time packages.
#   runs:    unpacked into a temporary folder (never installed), its game, kestavo-sim and
#            kestavo-shot run and its manual pages render.
#   lintian: Debian's lintian finds no error and no warning in it (informational tags are
#            listed); skipped where lintian is not installed.
#   usage: deb_test.sh runs|lintian BUILD_DIR VERSION APP_ID "ICON SIZES"
set -euo pipefail
mode=$1 build=$2 version=$3 app=$4 sizes=$5
source "$(dirname "$0")/lib.sh"
need dpkg-deb
[[ $mode != lintian ]] || need lintian
cpack=${KESTAVO_CPACK:-cpack}
need "$cpack"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 \
    || { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
debs=("$tmp"/out/kestavo_"$version"_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { ls "$tmp/out"; fail "no kestavo_${version}_ARCH.deb"; }
deb=${debs[0]}

if [[ $mode == lintian ]]; then
    # As root lintian says so on stderr; only its tags count.
    lintian --no-tag-display-limit "$deb" >"$tmp/lintian.log" 2>"$tmp/lintian.err" || true
    cat "$tmp/lintian.log"
    grep -q '^[EW]: ' "$tmp/lintian.log" && fail "lintian reports errors or warnings"
    grep -qi 'internal error\|^error' "$tmp/lintian.err" && { cat "$tmp/lintian.err"; fail "lintian did not finish"; }
    # The changelog's newest entry is this version (lintian reads it, but does not compare).
    dpkg-deb -x "$deb" "$tmp/root"
    top=$(zcat "$tmp/root/usr/share/doc/kestavo/changelog.gz" | head -n1)
    [[ $top == "kestavo ($version) "* ]] || fail "the changelog's newest entry is '$top', not $version"
    echo "ok: lintian is content with $(basename "$deb")"
    exit 0
fi

[[ $(dpkg-deb -f "$deb" Package) == kestavo ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libcairo2 libfontconfig1 libcurl4 fonts-dejavu-core fonts-liberation; do
    grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done

dpkg-deb -x "$deb" "$tmp/root"
usr=$tmp/root/usr
check_tree "$usr" "$version" "$app" "$sizes" /usr
check_packaged_save "$usr" "$tmp"
env -u KESTAVO_SAVE_DIR HOME="$tmp/home" "$usr/games/kestavo-shot" --screen hq --out "$tmp/hq.png" \
    || fail "the unpacked kestavo-shot did not run"
[[ $(png_size "$tmp/hq.png") == 1280x800 ]] || fail "kestavo-shot wrote $(png_size "$tmp/hq.png")"
echo "ok: $(basename "$deb")"
