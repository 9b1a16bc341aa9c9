#!/usr/bin/env bash
# The real window used as a person would, under a virtual X server: load a shipped example
# through the file dialog by typing its path, switch slot 0 on, step its value with the
# lower arrow, switch BAND I on, go to the VSWR display and back. Screenshots show that the
# matched trace moves, the band segment appears, and the Smith display comes back as it was.
# Usage: window_e2e.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$1
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

begin_with_example "$source_dir"
start_window "$exe"
window_geometry "$window_id"

# Client places of what a person clicks: the centres of the boxes and buttons, and the
# lower arrow of VScroll1(0).
match0=(40 320)
lower_arrow0=(216 329)
band1=(40 168)
option_vswr=(40 72)
option_smith=(40 48)
upper_edge1=(176 169)

cyan='#008080'
band_blue='#0000FF'

open_through_dialog "$example"
screenshot loaded
[ "$(count_colour loaded "$cyan")" -gt 0 ] || fail "no matched trace after loading the example"

click_at "$window_id" "${match0[@]}"
screenshot slot_on
click_at "$window_id" "${lower_arrow0[@]}"
screenshot stepped
moved=$(plot_difference slot_on stepped)
[ "$moved" -gt 0 ] || fail "the matched trace did not move when VScroll1(0) stepped"
[ "$(count_colour stepped "$cyan")" -gt 0 ] || fail "no matched trace after the step"
[ "$(count_colour stepped "$band_blue")" -eq 0 ] || fail "a band is drawn before any is switched on"

click_at "$window_id" "${band1[@]}"
screenshot band_on
band=$(count_colour band_on "$band_blue")
[ "$band" -gt 0 ] || fail "no BAND I segment after switching the band on"

# An upper edge beyond the data, confirmed with Enter: one message, which takes the focus
# without raising a second; the box keeps the focus and the chart stays as it was.
messages() { xdotool search --onlyvisible --name '^Ostrelic$' 2>/dev/null | wc -l; }
wait_for_message() {
  local i
  for i in $(seq 50); do
    [ "$(messages)" -ge 1 ] && break
    sleep 0.1
  done
  settle
}
click_at "$window_id" "${upper_edge1[@]}"
xdotool key ctrl+a
xdotool type 2500
xdotool key Return
wait_for_message
[ "$(messages)" -eq 1 ] || fail "Enter on an edge beyond the data showed $(messages) messages, not one"
message=$(focus_window '^Ostrelic$')
xdotool key Return
settle
[ "$(messages)" -eq 0 ] || fail "a second message followed the first"
xdotool windowfocus --sync "$window_id" 2>/dev/null || true
xdotool key ctrl+a
xdotool type 894
xdotool key Tab
settle
[ "$(messages)" -eq 0 ] || fail "leaving the box with an edge inside the data showed a message"
screenshot edge_back
[ "$(plot_difference band_on edge_back)" -eq 0 ] || fail "the refused edge changed the chart"

click_at "$window_id" "${option_vswr[@]}"
screenshot vswr
[ "$(pixel vswr $((258 + 169)) $((26 + 5)))" != 0000C0 ] || fail "the Smith chart picture stayed in the VSWR display"
[ "$(plot_difference band_on vswr)" -gt 0 ] || fail "the VSWR display looks like the Smith display"

click_at "$window_id" "${option_smith[@]}"
screenshot smith_again
[ "$(plot_difference band_on smith_again)" -eq 0 ] || fail "the Smith display did not come back as it was"

echo "trace moved by $moved pixels; band segment $band pixels; one message for a refused edge; VSWR display and back"
