#!/bin/sh
# Installs what the Windows build needs on Debian (bookworm): the MinGW-w64
# compilers (the -posix ones: std::thread needs them), wine to run the tests,
# nsis for the installer, and Xvfb with its helpers to start the program under
# wine and take a screenshot. Idempotent like install-deps.sh.
set -eu
PKGS="g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis ninja-build zip \
xvfb xauth xdotool imagemagick dpkg-dev"
missing=""
for p in $PKGS; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
$SUDO apt-get install -y --no-install-recommends $missing
