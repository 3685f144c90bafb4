#!/bin/sh
# Builds Qt 6.4.2 (qtbase: Core, Gui, Widgets, PrintSupport, Test, the windows
# platform and style plugins) for 64-bit Windows with MinGW-w64, from Debian's
# source of qt6-base, with Debian's own Qt 6.4.2 as the host tools.
#
# The result goes to a cache folder outside the clone, named after the hash of
# the source tarball, and is reused when it is already there:
#   ${SKORVA_QT_MINGW_CACHE:-$HOME/.cache/skorva}/qt-6.4.2-mingw-<hash>
# `build-qt-mingw.sh --prefix` prints that folder without building anything.
#
# The build takes about half an hour of two cores; it runs under `nice -n 19`
# so that it does not take the machine from anything else running.
set -eu

qt_version=6.4.2
debian_version=6.4.2+dfsg-10
tarball=qt6-base_6.4.2+dfsg.orig.tar.xz
tarball_sha256=4f14b89a9463a540fd84a6718b8519a2297119b454ef547721015a9e9019ae9e

root=$(cd "$(dirname "$0")/.." && pwd)
cache=${SKORVA_QT_MINGW_CACHE:-${HOME:-/root}/.cache/skorva}
key=$(printf %s "$tarball_sha256" | cut -c1-16)
prefix=$cache/qt-$qt_version-mingw-$key
jobs=${JOBS:-$(nproc)}

if [ "${1:-}" = "--prefix" ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.complete" ]; then
    echo "Qt $qt_version for MinGW already built: $prefix"
    exit 0
fi

"$root/scripts/install-windows-deps.sh"

work=$cache/work-$key
"$root/scripts/debian-source.sh" qt6-base "$debian_version" "$tarball" "$tarball_sha256" "$work/src"
rm -rf "$work/build"

# Debian's source has no src/3rdparty/wintab: tablet events off. The windows
# platform plugin does not compile with OpenGL off, so the default (dynamic
# OpenGL) stays. Modules the program does not use are left out.
start=$(date +%s)
nice -n 19 cmake -G Ninja -S "$work/src" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
nice -n 19 cmake --build "$work/build" --parallel "$jobs"
nice -n 19 cmake --install "$work/build"
end=$(date +%s)
echo "$tarball_sha256" >"$prefix/.complete"
rm -rf "$work"
echo "Qt $qt_version for MinGW built in $((end - start)) s: $prefix"
