#!/usr/bin/env bash
# The Parts window on the real window, by the keyboard alone: a session with a ladder opened,
# Ctrl+P, Space unticks "Ideal parts" and the chart is at once the tool's render with the
# window's Q laws; End on the capacitors' choice picks "Library folder", and "Choose…" with a
# folder typed into its dialog gives the chart the tool renders with that library. The library
# is written from an equivalent circuit (0.4 pF with 0.4 nH in series).
# Usage: window_parts.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$1
cli=$(realpath "$2")
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

begin_with_example "$source_dir" 1280x900
need_tools python3
(cd "$folder" && "$cli" session "$example" --ladder shunt-c=0.4,series-l=4.3 --out "$folder/work.ostrelic")
library="$work/capacitors"
mkdir -p "$library"
python3 - "$library" <<'PY'
import math, sys
folder = sys.argv[1]
with open(folder + "/parts.csv", "w") as csv:
    csv.write("value,file,part_number\n0.4,C0P4.s2p,CAP-0P4\n")
with open(folder + "/C0P4.s2p", "w") as out:
    out.write("# GHz S RI R 50\n")
    for k in range(0, 251):
        f = 0.5 + k * 0.01
        w = 2 * math.pi * f * 1e9
        z = complex(0, w * 0.4e-9 - 1 / (w * 0.4e-12))
        s11, s21 = z / (z + 100), 100 / (z + 100)
        out.write("%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n" % (
            f, s11.real, s11.imag, s21.real, s21.imag, s21.real, s21.imag, s11.real, s11.imag))
PY
render() { (cd "$folder" && "$cli" render --session "$folder/work.ostrelic" --display smith --out "$work/$1.png" "${@:2}"); }
render lossy --inductor-q 50@900 --capacitor-q 200@1000
render measured --inductor-q 50@900 --capacitor-lib "$library"
# The chart's drawing area in screenshot $1 against render $2, in differing pixels.
against() {
  convert "$work/$1.png" -crop "$(plot_crop)" +repage "$work/$1-plot.png"
  compare -metric AE "$work/$1-plot.png" "$work/$2.png" null: 2>&1 || true
}

window_title='^work\.ostrelic' start_window "$exe" "$folder/work.ostrelic"
window_geometry "$window_id"
screenshot ideal
xdotool key ctrl+p
parts=$(focus_window '^Ostrelic Parts$') || fail "Ctrl+P did not open the Parts window"
settle
# The focus starts on "Ideal parts".
xdotool key space
settle
screenshot lossy_window
[ "$(plot_difference ideal lossy_window)" -gt 0 ] || fail "unticking Ideal parts did not change the chart"
differing=$(against lossy_window lossy)
[ "$differing" = 0 ] || fail "with the Q laws the chart differs from the tool's render in $differing pixels"

# Tab past the inductors' choice and their three Q fields to the capacitors' choice.
xdotool key Tab Tab Tab Tab Tab End
settle
# The library's folder field, then its button.
xdotool key Tab Tab space
dialog=$(focus_window '^Capacitor library folder$') || fail "Choose… did not open the folder dialog"
xdotool type --delay 15 "$library"
settle
xdotool key Return
settle
if xdotool search --onlyvisible --name '^Capacitor library folder$' >/dev/null 2>&1; then
  xdotool key Return
  settle
fi
xdotool search --onlyvisible --name '^Capacitor library folder$' >/dev/null 2>&1 && fail "the folder dialog did not accept $library"
settle
screenshot measured_window
[ "$(plot_difference lossy_window measured_window)" -gt 0 ] || fail "the capacitor library did not change the chart"
differing=$(against measured_window measured)
[ "$differing" = 0 ] || fail "with the capacitor library the chart differs from the tool's render in $differing pixels"

echo "Ctrl+P, Space: the chart is the tool's with the Q laws; End on the capacitors' choice and a folder chosen: the tool's with the library"
