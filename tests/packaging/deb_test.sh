#!/usr/bin/env bash
# `cpack -G DEB` builds kestavo_VERSION_ARCH.deb declaring its run-time packages.
#   runs:    unpacked into a temporary folder (never installed), its game, kestavo-sim and
#            kestavo-shot run and its manual pages render.
#   lintian: Debian's lintian, pedantic and with informational tags, finds nothing in it but
#            what the package's own overrides explain; skipped where lintian is not installed.
#   hardened: its programs are built as Debian builds them (PIE, relro and bindnow, the stack
#            protector, fortified functions) and name no folder of the build machine.
#   dated:   every file in it carries SOURCE_DATE_EPOCH's time, or the release's day without it.
#   usage: deb_test.sh runs|lintian|hardened|dated BUILD_DIR VERSION APP_ID "ICON SIZES"
set -euo pipefail
mode=$1 build=$2 version=$3 app=$4 sizes=$5
source "$(dirname "$0")/lib.sh"
need dpkg-deb
[[ $mode != lintian ]] || need lintian
cpack=${KESTAVO_CPACK:-cpack}
need "$cpack"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Packs into OUT and sets deb to the package made.
pack() {
    "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$1" >"$tmp/cpack.log" 2>&1 \
        || { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
    local debs=("$1"/kestavo_"$version"_*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { ls "$1"; fail "no kestavo_${version}_ARCH.deb"; }
    deb=${debs[0]}
}

if [[ $mode == dated ]]; then
    # The times of the files in the package, one per line, as seconds.
    times() { dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time | awk '{print $4 "T" $5}' |
        sort -u | while read -r t; do date -u -d "${t/T/ }" +%s; done | sort -u; }
    release=$(date -u -d "$(sed -n 's/^ -- .*  //p' "$(dirname "$0")/../../packaging/changelog" | head -n1)" +%s)
    SOURCE_DATE_EPOCH=1700000000 pack "$tmp/given"
    [[ $(times "$deb") == 1700000000 ]] || fail "with SOURCE_DATE_EPOCH=1700000000 the files are dated $(times "$deb" | tr '\n' ' ')"
    (unset SOURCE_DATE_EPOCH; pack "$tmp/default"; [[ $(times "$deb") == "$release" ]] ||
        fail "without SOURCE_DATE_EPOCH the files are dated $(times "$deb" | tr '\n' ' '), not the release's $release")
    echo "ok: the package's times come from SOURCE_DATE_EPOCH or the release"
    exit 0
fi

pack "$tmp/out"

if [[ ($mode == hardened || $mode == lintian) && ${KESTAVO_SANITIZED:-} == 1 ]]; then
    # The sanitizer tree leaves the hardening out on purpose (fortify fights AddressSanitizer),
    # so its package is not the one a distribution gets: the release tree checks that one.
    echo "skip: the sanitizer build is not hardened"
    exit 77
fi
if [[ $mode == hardened ]]; then
    need readelf
    dpkg-deb -x "$deb" "$tmp/root"
    for t in kestavo kestavo-sim kestavo-shot; do
        bin=$tmp/root/usr/games/$t
        readelf -h "$bin" | grep -q 'Type: *DYN' || fail "$t is not position-independent"
        readelf -lW "$bin" | grep -q GNU_RELRO || fail "$t has no relro segment"
        readelf -dW "$bin" | grep -Eq 'BIND_NOW|FLAGS.*NOW' || fail "$t is not linked with -z now"
        syms=$(readelf --dyn-syms -W "$bin")
        grep -q '__stack_chk_fail' <<<"$syms" || fail "$t has no stack protector"
        grep -Eq '__[a-z0-9_]+_chk@' <<<"$syms" || fail "$t uses no fortified functions"
        # The unstripped build names neither the build folder nor a source file by its path.
        built=$build/$t
        ! grep -qaF "$(realpath "$build")" "$built" || fail "$t names the build folder $(realpath "$build")"
        src=$(realpath "$(dirname "$0")/../..")
        ! grep -qaF "$src/src/" "$built" || fail "$t names its sources by their path under $src"
    done
    echo "ok: the packaged programs are hardened and name no build path"
    exit 0
fi

if [[ $mode == lintian ]]; then
    # As root lintian says so on stderr; only its tags count.
    lintian --pedantic -I --show-overrides --no-tag-display-limit "$deb" >"$tmp/lintian.log" 2>"$tmp/lintian.err" || true
    cat "$tmp/lintian.log"
    # Which halves of words GCC packs into immediates changes with any code change, so an
    # override of a binary "misspelling" may go unused from one build to the next: that alone
    # is no fault of the package.
    grep '^[EWIPX]: ' "$tmp/lintian.log" |
        grep -qv 'mismatched-override spelling-error-in-binary ' &&
        fail "lintian reports tags that no override explains"
    # An override that nothing needs any more hides nothing, and should go.
    grep -q 'unused-override' "$tmp/lintian.log" && fail "an override is no longer needed"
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
