#!/bin/sh
# Installs what the build and the tests need on Debian (bookworm). Idempotent:
# packages already present are not touched, and nothing runs when all are there.
set -eu
PKGS="g++ make cmake pkg-config qt6-base-dev libgl-dev libpugixml-dev libgtest-dev libgmock-dev \
libbenchmark-dev fonts-dejavu-core clang libclang-rt-14-dev clang-format poppler-utils qt6-svg-dev \
dpkg-dev desktop-file-utils qt6-translations-l10n time"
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
