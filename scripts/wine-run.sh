#!/bin/sh
# Runs a Windows program of the build under wine:
#   wine-run.sh PREFIX [PROGRAM.exe [ARGUMENTS...]]
# PREFIX is a wine prefix the build owns (made on first use, once, even when
# several programs start together; without a program only that is done). The
# wine server stays a minute after its last program, so the many short runs
# of a test suite do not each pay for starting wine (seconds each). The MinGW runtime libraries are found in
# Debian's MinGW folders; wine's own messages are off, and so are the dialogs
# that offer to install Mono and Gecko.
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="Z:$(echo "$gcc_dir" | tr / '\\');Z:\\usr\\x86_64-w64-mingw32\\lib"
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        [ -f "$prefix/system.reg" ] || wineboot --init >/dev/null 2>&1
        wineserver --wait
    ) 9>"$prefix.lock"
fi
wineserver -p 60 2>/dev/null || true # (a running server: nothing to do)
[ $# -eq 0 ] && exit 0
exec wine "$@"
