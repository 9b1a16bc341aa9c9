#!/usr/bin/env bash
# The frequency axis aid and the marker a click leaves, on the real window under a virtual X
# server. Started with the aid switched on in its settings: in the VSWR, return-loss and Smith
# displays the chart is the tool's render (which never holds an aid) but for pixels in the
# aid's colour, which stand under the plot and along its left edge in the rectangular displays.
# Then a click on the chart opens the readout and leaves the marker; the mouse moving away
# leaves it where it is.
# Usage: window_axis.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$1
cli=$(realpath "$2")
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

begin_with_example "$source_dir"
mkdir -p "$XDG_CONFIG_HOME/ostrelic"
printf '[aids]\nfrequencyAxis=true\n' >"$XDG_CONFIG_HOME/ostrelic/ostrelic.conf"
start_window "$exe" "$example"
window_geometry "$window_id"

# How many pixels of the drawing area differ from the tool's render, and how many of those have
# not the aid's colour #505050; in the rows $3 to $4 only, when given.
against_render() {
  local shot=$1 display=$2
  (cd "$folder" && "$cli" render "$example" --display "$display" --out "$work/render-$display.png")
  convert "$work/$shot.png" -crop "$(plot_crop)" +repage "$work/$shot-plot.png"
  convert "$work/$shot-plot.png" "$work/render-$display.png" -compose difference -composite -threshold 0 "$work/mask.png"
  differing=$(convert "$work/mask.png" -format '%[fx:round(mean*w*h)]' info:)
  foreign=$(convert "$work/$shot-plot.png" -fill black +opaque '#505050' -fill white -opaque '#505050' -negate \
    "$work/mask.png" -compose multiply -composite -format '%[fx:round(mean*w*h)]' info:)
}
# Pixels of the aid's colour within the rectangle W x H + X + Y of the drawing area.
aid_pixels() {
  convert "$work/$1-plot.png" -crop "$2" +repage -fill black +opaque '#505050' -fill white -opaque '#505050' \
    -format '%[fx:round(mean*w*h)]' info:
}

# The format option buttons, as a person clicks them: VSWR, Return Loss, then Smith Chart.
for pick in "vswr 64" "rl 88" "smith 40"; do
  set -- $pick
  click_at "$window_id" 40 "$2"
  settle
  screenshot "$1"
  against_render "$1" "$1"
  [ "$differing" -gt 0 ] || fail "no frequency axis in the $1 display"
  [ "$foreign" -eq 0 ] || fail "the axis changed $foreign pixels of the $1 display not in its colour"
  if [ "$1" != smith ]; then
    [ "$(aid_pixels "$1" 336x16+0+320)" -gt 20 ] || fail "no frequencies under the $1 plot"
    [ "$(aid_pixels "$1" 40x150+0+0)" -gt 20 ] || fail "no upper captions in the $1 display"
  fi
done

# A click on the matched trace's side of the chart: the readout opens and the marker stays when
# the mouse moves on.
click_at "$window_id" $((258 + 120)) $((26 + 200))
find_window '^Ostrelic Readout$' >/dev/null || fail "the click did not open the readout"
xdotool windowfocus --sync "$window_id" 2>/dev/null || true
settle
screenshot clicked
[ "$(plot_difference smith clicked)" -gt 0 ] || fail "no marker after the click"
xdotool mousemove --window "$window_id" $((258 + 300)) $((26 + 40))
settle
screenshot moved
[ "$(plot_difference clicked moved)" -eq 0 ] || fail "the marker followed the mouse after the click"

echo "frequency axis in the VSWR, return-loss and Smith displays in its colour alone, the rest the tool's render; a click opened the readout and held the marker"
