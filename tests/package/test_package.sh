#!/bin/sh
# Builds the Debian package of this build tree into a folder of its own, checks
# its control file and its tree, and runs the command line unpacked from it
# (dpkg-deb -x into a temporary folder: nothing is installed on the machine).
# It also installs the build with `cmake --install` under another prefix and
# expects the very same files.
#
# usage: test_package.sh BUILD_DIR OUT_DIR VERSION BUILT_CLI SOURCE_DIR
set -eu
build=$1 out=$2 version=$3 built_cli=$4 src=$5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$out"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The package, as `make package` makes it, but into $out.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack could not build the package"; }
deb="$out/skorva_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in $out: $(ls "$out")"

# Control file: the libraries come from dpkg-shlibdeps.
dpkg-deb -f "$deb" Package Version Depends >"$tmp/control"
cat "$tmp/control"
grep -qx "Package: skorva" "$tmp/control" || fail "package name"
grep -qx "Version: $version" "$tmp/control" || fail "version is not the project's $version"
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libpugixml1v5 libstdc++6; do
    grep -q "^Depends:.*\b$lib\b" "$tmp/control" || fail "Depends does not name $lib"
done

# The tree: everything under /usr, and the files a desktop program needs.
dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '^\./usr/' | grep . &&
    fail "files outside /usr"
root="$tmp/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/skorva usr/bin/skorva-cli; do
    [ -x "$root/$f" ] || fail "$f missing or not executable"
    readelf -d "$root/$f" | grep -Eq 'R(UN)?PATH' && fail "$f keeps a run-time search path"
done
desktop=$root/usr/share/applications/skorva.desktop
icon=$root/usr/share/icons/hicolor/scalable/apps/skorva.svg
man=$root/usr/share/man/man1/skorva-cli.1.gz
examples=$root/usr/share/doc/skorva/examples
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop entry not valid"
# The entry starts a program of the package and shows an icon of the package.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not in /usr/bin"
[ "$icon_name" = skorva ] && [ -f "$icon" ] || fail "Icon=$icon_name has no scalable icon"
grep -q '<svg' "$icon" || fail "the icon is not SVG"
gzip -t "$man" || fail "manual page is not gzipped"
gzip -dc "$man" | grep -q '^\.TH SKORVA-CLI 1' || fail "manual page has no title"
for f in column_4_bars.txt column_4_bars-loads.csv default.txt; do
    cmp -s "$examples/$f" "$src/examples/$f" || fail "example $f missing or different"
done

# The unpacked command line runs the packaged column example exactly as the
# built one runs the example of the source tree.
cli=$root/usr/bin/skorva-cli
[ "$("$cli" --version)" = "skorva-cli (Skorva N-M) $version" ] || fail "--version: $("$cli" --version)"
for args in "info" "hcut --n 1200"; do
    set -- $args
    "$cli" "$@" "$examples/column_4_bars.txt" --grid 10 10 >"$tmp/unpacked.txt" ||
        fail "unpacked skorva-cli $args failed"
    "$built_cli" "$@" "$src/examples/column_4_bars.txt" --grid 10 10 >"$tmp/built.txt"
    cmp -s "$tmp/unpacked.txt" "$tmp/built.txt" || fail "skorva-cli $args differs from the build's"
done
grep -q "horizontal cut at N = 1200,00 kN" "$tmp/unpacked.txt" || fail "hcut output"
# The command line starts without Qt; its pictures come from the module it
# finds in the package's library folder.
readelf -d "$cli" | grep -q 'NEEDED.*Qt' && fail "skorva-cli itself needs a Qt library"
"$cli" hcut "$examples/column_4_bars.txt" --grid 10 10 --n 1200 --plot "$tmp/cut.png" >/dev/null ||
    fail "unpacked skorva-cli could not plot"
[ "$(head -c 4 "$tmp/cut.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "the plot is no PNG"

# cmake --install under any prefix: the same files as the package.
cmake --install "$build" --prefix "$tmp/prefix/usr" >/dev/null
(cd "$root" && find . -type f | sort) >"$tmp/deb.list"
(cd "$tmp/prefix" && find . -type f | sort) >"$tmp/install.list"
diff "$tmp/deb.list" "$tmp/install.list" || fail "cmake --install differs from the package"
echo "package $(basename "$deb"): $(wc -l <"$tmp/deb.list") files, all checks passed"
