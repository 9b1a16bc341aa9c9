#!/usr/bin/env bash
# The real window under a virtual X server: it has its client size, and the Smith chart
# picture stands on the plot surface's drawing area, pixel for pixel where it belongs.
# Usage: window_xvfb.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$1
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

need_tools
start_session
prepare_folder "$source_dir"
start_window "$exe"

window_geometry "$window_id"
[ "$width" = 632 ] && [ "$height" = 467 ] || fail "client area is ${width}x${height}, not 632x467"

screenshot start
# Picture pixels, at drawing-area pixel (x, y) = client (258 + x, 26 + y): the centre mark
# and the real axis are dark red, the top and bottom of the outer circle dark blue, and the
# pixels just beyond the circle white.
check() {
  local got
  got=$(pixel start $((258 + $1)) $((26 + $2)))
  [ "$got" = "$3" ] || fail "drawing-area pixel ($1, $2) is $got, not $3"
}
check 169 169 800000
check 5 169 800000
check 333 169 800000
check 169 5 0000C0
check 169 333 0000C0
check 169 3 FFFFFF
check 3 169 FFFFFF
check 169 335 FFFFFF
check 0 0 FFFFFF
echo "window 632x467 at ($origin_x, $origin_y), Smith chart picture in place"
