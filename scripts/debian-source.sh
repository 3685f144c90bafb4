#!/bin/sh
# Fetches the source of a Debian package into a folder, once:
#   debian-source.sh PACKAGE DEBIAN_VERSION TARBALL SHA256 DEST
# adds a deb-src stanza mirroring the binary one when the system has none,
# downloads the source package with apt-get, checks the upstream tarball
# against SHA256 and unpacks the source (with Debian's patches) into DEST.
# Nothing happens when DEST already holds that source.
set -eu
[ $# -eq 5 ] || { echo "usage: $0 PACKAGE DEBIAN_VERSION TARBALL SHA256 DEST" >&2; exit 2; }
package=$1 version=$2 tarball=$3 sha256=$4 dest=$5

if [ -f "$dest/.source-sha256" ] && [ "$(cat "$dest/.source-sha256")" = "$sha256" ]; then
    exit 0
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
    ! grep -qs '^deb-src ' /etc/apt/sources.list; then
    src=/etc/apt/sources.list.d/debian.sources
    [ -f "$src" ] || { echo "no $src to mirror as deb-src" >&2; exit 1; }
    sed 's/^Types: deb$/Types: deb-src/' "$src" |
        $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    $SUDO apt-get update -qq
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/skorva-source.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
if ! apt-get source --download-only "$package=$version" >download.log 2>&1; then
    # The lists may be older than the stanza: read them again once.
    $SUDO apt-get update -qq
    apt-get source --download-only "$package=$version" >download.log 2>&1 ||
        { cat download.log >&2; exit 1; }
fi
echo "$sha256  $tarball" | sha256sum -c - >/dev/null ||
    { echo "$tarball: not the expected source (sha256 differs)" >&2; exit 1; }
dpkg-source --no-check -x "${package}_$version.dsc" unpacked >/dev/null 2>&1
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
mv unpacked "$dest"
echo "$sha256" >"$dest/.source-sha256"
