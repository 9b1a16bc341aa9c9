#!/usr/bin/env bash
# The file name label of the real window under a virtual X server shows a 47-character name
# whole: its underscores stand in the rows below the baseline, and its last character ends
# before the label's border.
# Usage: window_file_name.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$1
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

begin_with_example "$source_dir"
# The label shows the last 47 characters of the path: /measurements_lab/dualband_antenna_rev_b_ri.s1p,
# with five underscores.
name=measurements_lab/dualband_antenna_rev_b_ri.s1p
mkdir -p "$work/$(dirname "$name")"
cp "$example" "$work/$name"
start_window "$exe"
window_geometry "$window_id"
open_through_dialog "$work/$name"
screenshot named

# The inside of Label1(0), within its 1-pixel border: the label is 273 x 17 at (256, 384).
inside_x=257 inside_y=385 inside_w=271 inside_h=15
# Text pixels (darker than mid grey on the label's light grey) as rows of 0 and 1.
rows=$(convert "$work/named.png" -crop "${inside_w}x${inside_h}+$((origin_x + inside_x))+$((origin_y + inside_y))" \
  +repage -colorspace gray -threshold 50% -compress none pbm:- | tail -n +3 | tr -d ' \n' | fold -w "$inside_w")
[ "$(wc -l <<<"$rows")" -eq "$inside_h" ] || fail "could not read the label's pixels"

# The baseline is the last row that the letters fill (at least half as many text pixels as
# the fullest row); below it lie the descenders, where an underscore is a run of 4 or more.
report=$(awk '
  { row[NR] = $0; n = gsub(/1/, "1"); count[NR] = n; if (n > most) most = n
    for (x = 1; x <= length($0); x++) if (substr($0, x, 1) == "1" && x > right) right = x }
  END {
    for (y = 1; y <= NR; y++) if (count[y] * 2 >= most) baseline = y
    for (y = baseline + 1; y <= NR; y++) { line = row[y]; runs += gsub(/1111+/, "", line) }
    print baseline, NR - baseline, runs + 0, right + 0
  }' <<<"$rows")
read -r baseline below runs right <<<"$report"
echo "baseline at label row $baseline, $below rows below it, $runs underscore runs there, text ends at column $right of $inside_w"
[ "$runs" -ge 5 ] || fail "the underscores of $name do not show below the baseline ($runs of 5 seen)"
[ "$right" -le $((inside_w - 2)) ] || fail "the name runs into the label's right border: it is cut"
