#!/bin/sh
# The source of pugixml for builds where Debian has no library of it (the
# Windows build): Debian's own source of the version the Linux build links,
# checked by its hash, unpacked once into a cache folder outside the clone.
# Prints the folder holding pugixml.cpp.
set -eu
version=1.13-0.2
tarball=pugixml_1.13.orig.tar.gz
sha256=5c5ad5d7caeb791420408042a7d88c2c6180781bf218feca259fd9d840a888e1
cache=${SKORVA_SOURCE_CACHE:-${HOME:-/root}/.cache/skorva}
dest=$cache/pugixml-$(printf %s "$sha256" | cut -c1-16)
"$(dirname "$0")/debian-source.sh" pugixml "$version" "$tarball" "$sha256" "$dest" >&2
echo "$dest/src"
