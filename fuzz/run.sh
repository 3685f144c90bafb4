#!/bin/sh
# Builds the fuzz targets and runs each for SECONDS (default 600), seeded with
# the data files and drawings of the repository. New inputs collect in
# fuzz/corpus-<target>/ (not committed); a crash leaves crash-* in fuzz/.
set -e
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-600}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target fuzz_targets
for t in fuzz_data_text fuzz_data_xml fuzz_dxf fuzz_num_text; do
    mkdir -p fuzz/corpus-$t
done
cp examples/*.txt fuzz/corpus-fuzz_data_text/ 2>/dev/null || true
cp fuzz/seeds/xml/*.xml fuzz/corpus-fuzz_data_xml/ 2>/dev/null || true
for f in tests/data/*.dxf examples/*.dxf; do
    # the first byte picks the drawing unit
    printf '\000' | cat - "$f" > "fuzz/corpus-fuzz_dxf/$(basename "$f")"
done
printf '%s' '-0,2' > fuzz/corpus-fuzz_num_text/a
printf '%s' '1,5E-6' > fuzz/corpus-fuzz_num_text/b
printf '%s' '123.456e7' > fuzz/corpus-fuzz_num_text/c
for t in fuzz_data_text fuzz_data_xml fuzz_dxf fuzz_num_text; do
    (cd fuzz && ../build/fuzz/fuzz/$t -max_total_time="$SECONDS_PER_TARGET" -rss_limit_mb=2048 \
        -timeout=10 -max_len=65536 corpus-$t)
done
