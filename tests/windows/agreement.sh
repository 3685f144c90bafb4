#!/bin/sh
# The numbers of the Windows build against the Linux build's, on every example:
#   agreement.sh LINUX_CLI WINDOWS_CLI WINE_RUN WINE_PREFIX SOURCE_DIR OUT_DIR
# compute --csv and check --csv (the example loads, plain and as a column) of
# each example under wine and on Linux agree within 1e-9 relative; the
# results file of the default section is the same text. The maths libraries
# of the two systems differ in the last bits, so the curves are compared with
# a tolerance: a value against the largest magnitude of its column in the file
# (a point near zero on a curve of hundreds of kNm is compared at that scale).
# Prints the table; exits 1 when any line disagrees.
set -eu
linux=$1 windows=$2 wine_run=$3 prefix=$4 src=$5 out=$6
tolerance=1e-9
mkdir -p "$out"
cd "$out"
status=0

win() { "$wine_run" "$prefix" "$windows" "$@"; }

# max relative difference of two CSV files with the same header and shape;
# "shape" when they differ in lines, fields or text fields.
compare() {
    awk -F, '
        function abs(x) { return x < 0 ? -x : x }
        function number(t) { return t ~ /^-?[0-9.]+([eE][-+]?[0-9]+)?$/ }
        NR == FNR { a[FNR] = $0; n = FNR; next }
        {
            m = FNR
            if (split(a[FNR], x, ",") != NF) { bad = 1; next }
            for (i = 1; i <= NF; ++i) {
                if (number($i) && number(x[i])) {
                    k = FNR SUBSEP i
                    u[k] = x[i] + 0; v[k] = $i + 0
                    s = abs(u[k]) > abs(v[k]) ? abs(u[k]) : abs(v[k])
                    if (s > scale[i]) scale[i] = s
                } else if ($i != x[i]) bad = 1
            }
        }
        END {
            if (bad || m != n) { print "shape"; exit }
            worst = 0
            for (k in u) {
                split(k, p, SUBSEP)
                if (scale[p[2]] == 0) continue
                d = abs(u[k] - v[k]) / scale[p[2]]
                if (d > worst) worst = d
            }
            printf "%.2e\n", worst
        }' "$1" "$2"
}

row() { # name, linux csv, windows csv
    lines=$(($(wc -l <"$2") - 1))
    diff=$(compare "$2" "$3")
    verdict=ok
    if [ "$diff" = shape ] || awk -v d="$diff" -v t="$tolerance" 'BEGIN { exit !(d > t) }'; then
        verdict=DIFFERS
        status=1
    fi
    printf '%-44s %8s %10s  %s\n' "$1" "$lines" "$diff" "$verdict"
}

printf '%-44s %8s %10s  %s\n' "command and example" "rows" "max rel" "verdict"
loads=$src/examples/column_4_bars-loads.csv
ends=$src/examples/column_4_bars-ends.csv
for data in "$src"/examples/*.txt; do
    name=$(basename "$data" .txt)
    "$linux" compute "$data" --csv "linux-$name-compute.csv" >/dev/null
    win compute "$data" --csv "windows-$name-compute.csv" >/dev/null
    row "compute $name" "linux-$name-compute.csv" "windows-$name-compute.csv"
    # exit 3 (a load fails) still writes the table
    "$linux" check "$data" --loads "$loads" --csv "linux-$name-check.csv" >/dev/null || [ $? -eq 3 ]
    win check "$data" --loads "$loads" --csv "windows-$name-check.csv" >/dev/null || [ $? -eq 3 ]
    row "check $name" "linux-$name-check.csv" "windows-$name-check.csv"
    column="--l0 4.2 4.2 --phi-ef 2"
    # shellcheck disable=SC2086
    "$linux" check "$data" --loads "$ends" $column --csv "linux-$name-column.csv" >/dev/null ||
        [ $? -eq 3 ]
    # shellcheck disable=SC2086
    win check "$data" --loads "$ends" $column --csv "windows-$name-column.csv" >/dev/null ||
        [ $? -eq 3 ]
    row "check $name as a column (end moments)" "linux-$name-column.csv" "windows-$name-column.csv"
done

"$linux" compute "$src/examples/default.txt" --results linux-default-results.txt >/dev/null
win compute "$src/examples/default.txt" --results windows-default-results.txt >/dev/null
if cmp -s linux-default-results.txt windows-default-results.txt; then
    printf '%-44s %8s %10s  %s\n' "results file of default (text)" \
        "$(wc -l <linux-default-results.txt)" "identical" ok
else
    printf '%-44s %8s %10s  %s\n' "results file of default (text)" \
        "$(wc -l <linux-default-results.txt)" "differs" DIFFERS
    status=1
fi
exit $status
