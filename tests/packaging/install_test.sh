#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the binaries, desktop entry, metainfo and
# icons land where a Linux desktop looks for them, and the installed game saves as a
# packaged run.  With "validate", the desktop entry and metainfo pass the freedesktop
# and AppStream validators.
#   usage: install_test.sh tree|validate BUILD_DIR VERSION APP_ID "ICON SIZES"
set -euo pipefail
mode=$1 build=$2 version=$3 app=$4 sizes=$5
source "$(dirname "$0")/lib.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"${KESTAVO_CMAKE:-cmake}" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "install"; }
case $mode in
    tree)
        check_tree "$tmp/prefix" "$version" "$app" "$sizes"
        check_packaged_save "$tmp/prefix" "$tmp"
        ;;
    validate)
        missing=()
        if command -v desktop-file-validate >/dev/null; then
            desktop-file-validate "$tmp/prefix/share/applications/$app.desktop" || fail "desktop entry"
        else missing+=(desktop-file-validate); fi
        if command -v appstreamcli >/dev/null; then
            meta=$tmp/prefix/share/metainfo/$app.metainfo.xml
            appstreamcli validate --pedantic --no-net "$meta" || fail "metainfo"
            # What a software centre shows beside the game: its licence, where to report a
            # fault and get help, who makes it, and what each release changed.
            for want in '<project_license>[^<]' '<url type="bugtracker">https://' '<url type="help">https://' \
                '<developer id="[a-z]'; do
                grep -q "$want" "$meta" || fail "the metainfo lacks $want"
            done
            # Every release in the changelog, newest first, with its items as notes.
            changelog=$(dirname "$0")/../../packaging/changelog
            want=$(sed -n 's/^kestavo (\([^)]*\)).*/\1/p' "$changelog" | tr '\n' ' ')
            got=$(grep -o '<release version="[^"]*"' "$meta" | cut -d'"' -f2 | tr '\n' ' ')
            [[ $got == "$want" ]] || fail "the metainfo releases '$got', the changelog '$want'"
            items=$(grep -c '^  \* ' "$changelog")
            [[ $(grep -c '<li>' "$meta") -eq $items ]] || fail "the metainfo's notes are not the changelog's $items items"
        else missing+=(appstreamcli); fi
        if [[ ${#missing[@]} -gt 0 ]]; then
            echo "SKIP: ${missing[*]} not installed (scripts/setup.sh test installs them)"; exit 77
        fi
        ;;
    *) fail "unknown mode $mode" ;;
esac
echo "ok"
