#!/usr/bin/env bash
# Installs the Debian packages Kestavo needs, and only those that are missing.
#   setup.sh play   what building and playing the game need (the default)
#   setup.sh test   that, and the tools the tests use (compilers, linters, Xvfb ...)
# Says what it installs and why, and lets apt show its progress.
set -euo pipefail
what=${1:-play}

# Building and playing: a C++ compiler and CMake, the libraries the game links and the fonts
# it draws with.
PLAY=(
    g++ cmake ninja-build pkg-config
    libsdl2-dev libsdl2-ttf-dev libcairo2-dev libfontconfig-dev
    nlohmann-json3-dev libcurl4-openssl-dev
    fonts-dejavu-core fonts-liberation
)
# The tests: GoogleTest and Benchmark, clang for the sanitizer and fuzz builds, clang-format
# for the format check, Xvfb and X tools for the real-window tests, and Debian's packaging
# tools for the package tests.
TEST=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format
    xvfb xauth xdotool x11-apps x11-utils strace python3 openssl
    dpkg-dev appstream desktop-file-utils lintian man-db
)

case $what in
    play) packages=("${PLAY[@]}") ;;
    test) packages=("${PLAY[@]}" "${TEST[@]}") ;;
    *) echo "usage: setup.sh play|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -eq 0 ]]; then
    echo "setup: every package for '$what' is installed" >&2
    exit 0
fi

if [[ $what == play ]]; then
    echo "setup: installing what building and playing Kestavo need:" >&2
else
    echo "setup: installing what building Kestavo and running its tests need:" >&2
fi
echo "  ${missing[*]}" >&2
SUDO=()
[[ $(id -u) -eq 0 ]] || SUDO=(sudo env DEBIAN_FRONTEND=noninteractive)
export DEBIAN_FRONTEND=noninteractive  # for the root case
echo "setup: apt-get update (the package lists)" >&2
"${SUDO[@]}" apt-get update
echo "setup: apt-get install ${#missing[@]} packages and what they depend on" >&2
"${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
echo "setup: done" >&2
