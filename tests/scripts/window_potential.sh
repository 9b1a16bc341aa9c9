#!/usr/bin/env bash
# The real window with the example loaded, as a person asks how good the match can get: the
# Potential window opened with Ctrl+Shift+P beside an unchanged chart, the curve drawn, a band
# switched on and marked in it, the level changed and the curve with it; then the readout's
# limits of that band.
# Usage: window_potential.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$1
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

begin_with_example "$source_dir"
start_window "$exe" "$example"
window_geometry "$window_id"
main_x=$origin_x main_y=$origin_y
screenshot loaded

potential_title='^Ostrelic Potential$'
xdotool windowfocus --sync "$window_id" 2>/dev/null || true
xdotool key ctrl+shift+p
settle
potential_id=$(find_window "$potential_title") || fail "Ctrl+Shift+P did not open the Potential window"

# The Potential window's own area of a screenshot.
potential_shot() { window_shot "$1" "$potential_id"; }
colour_in() { convert "$work/$1.png" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info:; }

potential_shot curve
[ "$(colour_in curve '#0000FF')" -gt 50 ] || fail "no potential curve in the Potential window"
[ "$(colour_in curve '#D8F0D8')" -eq 0 ] || fail "a band is marked while none is on"
origin_x=$main_x origin_y=$main_y
[ "$(plot_difference loaded curve-screen)" -eq 0 ] || fail "opening the Potential window changed the chart"

# Band I on with the window's own check box: the potential marks it at once.
xdotool windowfocus --sync "$window_id" 2>/dev/null || true
click_at "$window_id" 40 168  # BAND I
settle
potential_shot band
[ "$(colour_in band '#D8F0D8')" -gt 100 ] || fail "the band switched on is not marked in the Potential window"

# A lower level narrows every run: the curve changes.
xdotool windowactivate --sync "$potential_id" 2>/dev/null || true
xdotool windowfocus --sync "$potential_id" 2>/dev/null || true
settle
xdotool key ctrl+a
xdotool type --delay 20 "1.5"
xdotool key Tab
settle
potential_shot lower
[ "$(compare -metric AE "$work/band.png" "$work/lower.png" null: 2>&1 || true)" -gt 0 ] || fail "the curve did not change with the level"

kill "$window_pid" && wait "$window_pid" 2>/dev/null || true
echo "Potential window opened by Ctrl+Shift+P beside an unchanged chart, marked the band switched on, followed the level"
