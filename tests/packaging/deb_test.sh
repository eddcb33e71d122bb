#!/usr/bin/env bash
# `cpack -G DEB` builds kestavo_VERSION_ARCH.deb declaring its run-time packages; unpacked
# into a temporary folder (never installed), its game, kestavo-sim and kestavo-shot run.
#   usage: deb_test.sh BUILD_DIR VERSION APP_ID "ICON SIZES"
set -euo pipefail
build=$1 version=$2 app=$3 sizes=$4
source "$(dirname "$0")/lib.sh"
need dpkg-deb
cpack=${KESTAVO_CPACK:-cpack}
need "$cpack"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 \
    || { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
debs=("$tmp"/out/kestavo_"$version"_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { ls "$tmp/out"; fail "no kestavo_${version}_ARCH.deb"; }
deb=${debs[0]}

[[ $(dpkg-deb -f "$deb" Package) == kestavo ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libcairo2 libfontconfig1 libcurl4 fonts-dejavu-core fonts-liberation; do
    grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done

dpkg-deb -x "$deb" "$tmp/root"
usr=$tmp/root/usr
check_tree "$usr" "$version" "$app" "$sizes"
check_packaged_save "$usr" "$tmp"
env -u KESTAVO_SAVE_DIR HOME="$tmp/home" "$usr/bin/kestavo-shot" --screen hq --out "$tmp/hq.png" \
    || fail "the unpacked kestavo-shot did not run"
[[ $(png_size "$tmp/hq.png") == 1280x800 ]] || fail "kestavo-shot wrote $(png_size "$tmp/hq.png")"
echo "ok: $(basename "$deb")"
