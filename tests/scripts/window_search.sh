#!/usr/bin/env bash
# The Search window and the chart aids on the real window, under a virtual X server, by the
# keyboard alone: `ostrelic FILE`, BAND I and two slots switched on, Ctrl+Shift+F, Alt+N (two
# neighbours of one kind allowed), Enter (the search), Enter (the first result, applied),
# Ctrl+Shift+C: the clipboard holds the tool's rank-1 ladder for the same options, and the chart is the tool's render of it pixel for pixel. Then
# the window started with each aid switched on in its settings: the aid's colour where the aid
# belongs, the chart everywhere else as before.
# Usage: window_search.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$1
cli=$(realpath "$2")
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

need_tools xclip
begin_with_example "$source_dir"
settings="$XDG_CONFIG_HOME/ostrelic/ostrelic.conf"

# From the focus on Load File after the load: BAND I, then slots 0 and 1 (their kinds as
# start-up leaves them, series L), in the window's tab order.
switch_on_band_and_slots() {
  xdotool key Tab space
  settle 0.5
  xdotool key Tab space Tab space
  settle
}

start_window "$exe" "$example"
window_geometry "$window_id"
switch_on_band_and_slots
search_with_shortcuts alt+n
xdotool key Return
settle
xdotool key ctrl+shift+c
settle
copied=$(xclip -o -selection clipboard 2>/dev/null || true)
# Alt+N let the window's Search keep the ladders of two neighbours of one kind, as --reducible does.
expected=$(cd "$folder" && "$cli" optimize "$example" --ladder series-l,series-l --reducible --band1 824:894 --top 1 |
  sed -n '2p' | cut -d'"' -f2)
[ -n "$expected" ] || fail "the tool found no ladder"
[ "$copied" = "$expected" ] || fail "the clipboard holds '$copied', the tool's rank-1 ladder is '$expected'"

# Esc with no search running closes the Search window, which may stand over the chart.
xdotool key Escape
settle
[ -z "$(xdotool search --onlyvisible --name '^Ostrelic Search$' 2>/dev/null)" ] || fail "Esc did not close the Search window"
xdotool windowfocus --sync "$window_id" 2>/dev/null || true
settle
screenshot applied
(cd "$folder" && "$cli" render "$example" --ladder "$expected" --band1 824:894 --display smith --out "$work/render.png")
convert "$work/applied.png" -crop "$(plot_crop)" +repage "$work/applied-plot.png"
differing=$(compare -metric AE "$work/applied-plot.png" "$work/render.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "with every aid off the chart differs from the tool's render in $differing pixels"
kill "$window_pid" && wait "$window_pid" 2>/dev/null || true
window_pid=""

# The window with one aid on, BAND I on and no ladder; sets the screenshot $1.
with_aid() {
  mkdir -p "$(dirname "$settings")"
  printf '[aids]\n%s\n' "$2" >"$settings"
  start_window "$exe" "$example"
  window_geometry "$window_id"
  xdotool key Tab space
  settle
  screenshot "$1"
  kill "$window_pid" && wait "$window_pid" 2>/dev/null || true
  window_pid=""
}
with_aid plain "legend=false"

# Drawing-area pixels of a reflection, as the window's Smith scale places it.
re_px() { awk -v g="$1" 'BEGIN { printf "%d", (g + 1.03) * 336 / 2.05 }'; }
im_px() { awk -v g="$1" 'BEGIN { printf "%d", (g - 1.03) * 336 / -2.05 }'; }
# Whether colour $4 (RRGGBB) is among the pixels within $3 of drawing-area pixel ($1, $2) in
# the screenshot $5.
near() {
  local x=$(( origin_x + 258 + $1 - $3 )) y=$(( origin_y + 26 + $2 - $3 )) size=$(( 2 * $3 + 1 ))
  local pixels
  pixels=$(convert "$work/$5.png" -crop "${size}x${size}+${x}+${y}" -depth 8 txt:-)
  grep -qi "#$4" <<<"$pixels"
}
# Pixels of the drawing area that differ between two screenshots and have not colour $3.
others() {
  convert "$work/$1.png" -crop "$(plot_crop)" +repage "$work/$1-a.png"
  convert "$work/$2.png" -crop "$(plot_crop)" +repage "$work/$2-a.png"
  convert "$work/$1-a.png" "$work/$2-a.png" -compose difference -composite -threshold 0 "$work/mask.png"
  convert "$work/$2-a.png" -fill black +opaque "#$3" -fill white -opaque "#$3" -negate "$work/mask.png" \
    -compose multiply -composite -format '%[fx:round(mean*w*h)]' info:
}

# At how many of eight places on the circle of centre $1 + j0 and radius $2 (reflections) the
# screenshot $4 has colour $3 within a pixel.
on_circle() {
  local deg x y found=0
  for deg in 30 60 120 150 210 240 300 330; do
    x=$(re_px "$(awk -v c="$1" -v r="$2" -v d="$deg" 'BEGIN { print c + r * cos(d * 3.14159265 / 180) }')")
    y=$(im_px "$(awk -v r="$2" -v d="$deg" 'BEGIN { print r * sin(d * 3.14159265 / 180) }')")
    near "$x" "$y" 1 "$3" "$4" && found=$((found + 1))
  done
  echo "$found"
}

with_aid target "targetCircle=true
targetVswr=3"
found=$(on_circle 0 0.5 C8A000 target)  # |Γ| = 0.5: VSWR 3
[ "$found" -ge 7 ] || fail "the VSWR 3 circle shows at $found of 8 places"
[ "$(others plain target C8A000)" -eq 0 ] || fail "the target circle changed pixels not its own"

# The circle of conductance 1, centre -0.5 and radius 0.5, where the chart is white.
with_aid grid "admittanceGrid=true"
found=$(on_circle -0.5 0.5 A8DCA8 grid)
[ "$found" -ge 5 ] || fail "the conductance 1 circle shows at $found of 8 places"
[ "$(others plain grid A8DCA8)" -eq 0 ] || fail "the admittance grid changed pixels not its own"

with_aid marks "frequencyMarks=true"
# BAND I's first and last points within 824..894 MHz, on the measured trace (no ladder).
table=$(cd "$folder" && "$cli" table "$example")
marks=0
for point in $(awk -F, 'NR > 1 && $2 >= 0.824 && $2 <= 0.894 { print $3 ":" $4 }' <<<"$table" | sed -n '1p;$p'); do
  near "$(re_px "${point%%:*}")" "$(im_px "${point##*:}")" 4 505050 marks && marks=$((marks + 1))
done
[ "$marks" -eq 2 ] || fail "$marks of the 2 band edge marks show"
[ "$(others plain marks 505050)" -eq 0 ] || fail "the frequency marks changed pixels not their own"

with_aid legend "legend=true"
for entry in "12 000000 measured" "24 008080 matched" "36 0000FF BAND_I"; do
  set -- $entry
  [ "$(pixel legend $((258 + 12)) $((26 + $1)))" = "$2" ] || fail "the legend's $3 swatch is not #$2"
done

echo "search by keyboard applied '$copied', the tool's rank 1; chart equals render with aids off; target circle, admittance grid, frequency marks and legend in their colours at their places"
