#!/bin/sh
# Builds the fuzz targets and runs each for SECONDS (default 600), seeded with
# the data files and drawings of the repository. New inputs collect in
# fuzz/corpus-<target>/ (not committed); a crash leaves crash-* in fuzz/.
# .ci/run calls it with a few seconds: the targets must build, link and pass
# their seeds.
set -e
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-600}
TARGETS="fuzz_data_text fuzz_data_xml fuzz_dxf fuzz_dxf_bars fuzz_loads fuzz_num_text"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target fuzz_targets
for t in $TARGETS; do
    mkdir -p fuzz/corpus-$t
done
cp examples/*.txt fuzz/corpus-fuzz_data_text/ 2>/dev/null || true
cp fuzz/seeds/xml/*.xml fuzz/corpus-fuzz_data_xml/ 2>/dev/null || true
for f in tests/data/*.dxf examples/*.dxf; do
    # the first byte picks the drawing unit (and, for the bars target, the
    # layer: byte 3 is metres with the layer "PRETY", 6 metres with "0")
    printf '\000' | cat - "$f" > "fuzz/corpus-fuzz_dxf/$(basename "$f")"
    printf '\003' | cat - "$f" > "fuzz/corpus-fuzz_dxf_bars/$(basename "$f")"
    printf '\006' | cat - "$f" > "fuzz/corpus-fuzz_dxf_bars/layer0-$(basename "$f")"
done
cp examples/*.csv tests/data/*.csv fuzz/corpus-fuzz_loads/ 2>/dev/null || true
printf '%s' '-0,2' > fuzz/corpus-fuzz_num_text/a
printf '%s' '1,5E-6' > fuzz/corpus-fuzz_num_text/b
printf '%s' '123.456e7' > fuzz/corpus-fuzz_num_text/c
for t in $TARGETS; do
    (cd fuzz && ../build/fuzz/fuzz/$t -max_total_time="$SECONDS_PER_TARGET" -rss_limit_mb=2048 \
        -timeout=10 -max_len=65536 corpus-$t)
done
