#!/usr/bin/env bash
# The real window opened as the desktop entry opens it, `ostrelic FILE`, then read through
# the readout window: opened from the chart's context menu, the mouse over two points of the
# chart, closed and opened again with its shortcut. Screenshots show the file loaded, the
# readout changing from point to point, and the marker on the chart. Then a file the window
# refuses, named the same way: its message, and nothing loaded.
# Usage: window_readout.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$1
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

begin_with_example "$source_dir"
start_window "$exe" "$example"
window_geometry "$window_id"
main_x=$origin_x main_y=$origin_y

screenshot loaded
[ "$(count_colour loaded '#008080')" -gt 0 ] || fail "no matched trace: the file named on the command line did not load"

readout_title='^Ostrelic Readout$'
readout_shown() { xdotool search --onlyvisible --name "$readout_title" 2>/dev/null | head -1; }
[ -z "$(readout_shown)" ] || fail "the readout is open before it was asked for"

# The context menu of the chart: its first entry opens the readout.
xdotool mousemove --window "$window_id" 400 150 click 3
settle
xdotool key Down Return
settle
readout_id=$(find_window "$readout_title") || fail "the readout did not open from the context menu"

# The readout window's own area of a screenshot.
readout_shot() { window_shot "$1" "$readout_id"; }
differs() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

readout_shot hint
# Two points of the matched trace: drawing-area pixels (60, 250) and (250, 120).
xdotool mousemove --window "$window_id" $((258 + 60)) $((26 + 250))
settle
readout_shot first_point
xdotool mousemove --window "$window_id" $((258 + 250)) $((26 + 120))
settle
readout_shot second_point
[ "$(differs hint first_point)" -gt 0 ] || fail "the readout did not change when the mouse came over the chart"
[ "$(differs first_point second_point)" -gt 0 ] || fail "the readout shows the same for two points far apart"

origin_x=$main_x origin_y=$main_y
[ "$(plot_difference loaded second_point-screen)" -gt 0 ] || fail "no marker on the chart"

xdotool windowfocus --sync "$window_id" 2>/dev/null || true
xdotool key ctrl+r
settle
[ -z "$(readout_shown)" ] || fail "the shortcut did not close the readout"
screenshot closed
[ "$(plot_difference loaded closed)" -eq 0 ] || fail "the marker stayed on the chart after the readout closed"
xdotool key ctrl+r
settle
[ -n "$(readout_shown)" ] || fail "the shortcut did not open the readout again"

kill "$window_pid" && wait "$window_pid" 2>/dev/null || true
refused="$source_dir/tests/fuzz/corpus/import/db_refused.s1p"
start_window "$exe" "$refused"
message=$(focus_window '^Ostrelic$') || fail "no message for a refused file named on the command line"
xdotool key Return
settle
xdotool search --onlyvisible --name '^Ostrelic$' >/dev/null 2>&1 && fail "the message did not go"
screenshot refused
[ "$(count_colour refused '#008080')" -eq 0 ] || fail "a refused file drew a trace"

echo "loaded from the command line; readout opened from the menu, changed between two points, closed and reopened by Ctrl+R; a refused file named on the command line got its message"
