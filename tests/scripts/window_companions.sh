#!/usr/bin/env bash
# The companion windows and the keyboard focus on the real window, under a virtual X server
# with room beside the window. Shift+Tab from Load File puts the focus on the chart: its border
# takes the highlight, its drawing area stays as it was; Tab on to the first value scroll bar:
# its edge takes the same highlight. Ctrl+R, Ctrl+M, Ctrl+Shift+F and Ctrl+P open the four
# companions one after the other: each wholly on the screen, none over the chart or another;
# closed as a window manager closes it and started again, the window brings all four back.
# Then a session with an added measurement: Ctrl+O loads another antenna, the window asks
# whether to keep the added one, Esc says no, and the chart is the tool's render of the new
# file alone.
# Usage: window_companions.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$1
cli=$(realpath "$2")
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

screen_w=1600 screen_h=1000
need_tools python3
start_on_example "$exe" "$source_dir" "${screen_w}x${screen_h}"

screenshot plain
xdotool key shift+Tab
settle
screenshot chart_focus
highlight=$(pixel chart_focus 256 200)
[ "$highlight" != "$(pixel plain 256 200)" ] || fail "the chart's border did not change with the focus"
[ "$(pixel chart_focus 257 300)" = "$highlight" ] || fail "the chart's border is not wholly in the highlight"
[ "$(plot_difference plain chart_focus)" -eq 0 ] || fail "the focus changed the chart's drawing area"

# Back to Load File, then BAND I's box and slot 0's box: slot 0 on, its scroll bar usable.
xdotool key Tab Tab Tab space
settle
# VScroll1_0 stands at (208, 312), 17 x 20; Tab until the focus reaches it.
reached=""
for i in $(seq 30); do
  xdotool key Tab
  settle 0.3
  screenshot bar
  if [ "$(pixel bar 208 322)" = "$highlight" ] && [ "$(pixel bar 224 322)" = "$highlight" ]; then reached=$i; break; fi
done
[ -n "$reached" ] || fail "no Tab put a visible focus on the first value scroll bar"
[ "$(pixel plain 208 322)" != "$highlight" ] || fail "the scroll bar shows the highlight without the focus"

# The companions, one shortcut each, always from the main window.
for keys in ctrl+r ctrl+m ctrl+shift+f ctrl+p; do
  xdotool windowfocus --sync "$window_id" 2>/dev/null || true
  xdotool key "$keys"
  settle
done
rects=()
for title in Readout Measurements Search Parts; do
  id=$(find_window "^Ostrelic $title\$") || fail "the $title window did not open"
  window_geometry "$id"
  rects+=("$title $origin_x $origin_y $width $height")
  [ "$origin_x" -ge 0 ] && [ "$origin_y" -ge 0 ] && [ $((origin_x + width)) -le $screen_w ] &&
    [ $((origin_y + height)) -le $screen_h ] || fail "the $title window is not wholly on the screen: ${rects[-1]}"
done
window_geometry "$window_id"
rects+=("chart $((origin_x + 256)) $((origin_y + 24)) 340 340")
overlaps() {  # overlaps X1 Y1 W1 H1 X2 Y2 W2 H2
  [ "$1" -lt $(($5 + $7)) ] && [ "$5" -lt $(($1 + $3)) ] && [ "$2" -lt $(($6 + $8)) ] && [ "$6" -lt $(($2 + $4)) ]
}
for ((i = 0; i < ${#rects[@]}; i++)); do
  for ((j = i + 1; j < ${#rects[@]}; j++)); do
    set -- ${rects[i]} ${rects[j]}
    if overlaps "$2" "$3" "$4" "$5" "$7" "$8" "$9" "${10}"; then fail "$1 and $6 overlap: ${rects[i]} / ${rects[j]}"; fi
  done
done
# Quit as a window manager closes the window; the next start opens the four again.
close_window "$window_id"
for i in $(seq 100); do
  has_ended "$window_pid" && break
  sleep 0.1
done
has_ended "$window_pid" || fail "the window did not end when it was closed"
wait "$window_pid" 2>/dev/null || true
start_window "$exe" "$example"
for title in Readout Measurements Search Parts; do
  find_window "^Ostrelic $title\$" >/dev/null || fail "the $title window, open at quit, did not come back"
done
kill "$window_pid" && wait "$window_pid" 2>/dev/null || true
window_pid=""

# A session with an added measurement; the settings of the run above are left behind.
rm -rf "$XDG_CONFIG_HOME"
other="$source_dir/assets/examples/dualband_antenna_ma.s1p"
citifile="$source_dir/assets/examples/dualband_antenna_seg.cti"
printf '{"format": "ostrelic-session", "version": 1, "measurement": {"path": "%s"}, "measurements": [{"path": "%s"}]}\n' \
  "$example" "$other" >"$folder/two.ostrelic"
window_title='^two\.ostrelic' start_window "$exe" "$folder/two.ostrelic"
window_geometry "$window_id"
(cd "$folder" && "$cli" render "$citifile" --display smith --out "$work/render.png")
xdotool key ctrl+o
dialog=$(focus_window '^Open$') || fail "Ctrl+O did not open the open-file dialog"
xdotool type --delay 15 "$citifile"
settle
xdotool key Return
settle
question=$(focus_window '^Ostrelic$') || fail "no question whether to keep the added measurement"
screenshot asked
convert "$work/asked.png" -crop "$(plot_crop)" +repage "$work/asked-plot.png"
[ "$(compare -metric AE "$work/asked-plot.png" "$work/render.png" null: 2>&1 || true)" != 0 ] ||
  fail "the added measurement was not on the chart while the window asked"
xdotool key Escape
settle
xdotool windowfocus --sync "$window_id" 2>/dev/null || true
settle
screenshot answered
convert "$work/answered.png" -crop "$(plot_crop)" +repage "$work/answered-plot.png"
differing=$(compare -metric AE "$work/answered-plot.png" "$work/render.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "after No the chart differs from the tool's render of the new file in $differing pixels"

echo "focus shown on the chart's border ($highlight) and the first scroll bar after $reached Tabs; four companions beside the window, apart and off the chart, back after a quit and a start; Ctrl+O asked, Esc removed the added measurement"
