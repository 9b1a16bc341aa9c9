# Shared steps of the scripted window tests: a private X server, the real window started in
# a folder of its own, screenshots and pixel reading. Sourced, not run.
# Every place below is in the window's client coordinates; the server runs no window
# manager, so the client area is the whole window.

need_tools() {
  local tool
  for tool in Xvfb xdotool xwininfo import convert "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

fail() {
  echo "FAIL: $*"
  exit 1
}

# Starts Xvfb on a free display, with a screen of $1 (WIDTHxHEIGHT, 1024x768 unless given), and a
# scratch folder; both go when the script ends.
start_session() {
  work=$(mktemp -d)
  # -noreset: a window started after the last one has gone finds the server, not a reset.
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  trap end_session EXIT
  local i
  for i in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
  # On a busy machine the server may name its display before it takes connections.
  for i in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
  # The window's settings (readout window, dialog folders) stay in the scratch folder.
  export XDG_CONFIG_HOME="$work/config"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

end_session() {
  local pid i
  for pid in ${window_pid:-} ${xvfb_pid:-}; do kill "$pid" 2>/dev/null || true; done
  # A process that does not end on TERM within 5 s is killed, so the script never hangs here.
  for pid in ${window_pid:-} ${xvfb_pid:-}; do
    for i in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  for pid in ${window_pid:-} ${xvfb_pid:-}; do kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null
  # OSTRELIC_SHOTS names a folder that keeps the screenshots for a look afterwards.
  if [ -n "${OSTRELIC_SHOTS:-}" ]; then mkdir -p "$OSTRELIC_SHOTS" && cp "$work"/*.png "$OSTRELIC_SHOTS"/ 2>/dev/null; fi
  rm -rf "$work"
}

# A folder holding the shipped value lists, as a person would start the program from.
prepare_folder() {
  local source=$1
  folder="$work/run"
  mkdir -p "$folder"
  cp "$source/assets/L_value.txt" "$source/assets/C_value.txt" "$folder/"
}

# A session on the shipped example, in $example, with a prepared folder; skips without it. $2
# names the screen's size, as for start_session.
begin_with_example() {
  example="$1/assets/examples/dualband_antenna_ri.s1p"
  [ -f "$example" ] || { echo "SKIP: no shipped example $example"; exit 77; }
  need_tools
  start_session "${2:-}"
  prepare_folder "$1"
}

# Starts the window in $folder, with any further arguments, and waits until it is mapped (a
# window whose title matches $window_title, the program's own title unless set); sets window_id.
start_window() {
  local exe
  exe=$(realpath "$1")
  shift
  (cd "$folder" && exec "$exe" "$@" >"$work/window.log" 2>&1) &
  window_pid=$!
  window_id=$(find_window "${window_title:-^Ostrelic 1\.4\.1\$}") || fail "the window did not appear: $(cat "$work/window.log")"
  xdotool windowfocus --sync "$window_id" 2>/dev/null || true
  settle
}

# The window started on the shipped example ($1 the program, $2 the source folder, $3 the
# screen's size as for start_session), its geometry read.
start_on_example() {
  begin_with_example "$2" "${3:-}"
  start_window "$1" "$example"
  window_geometry "$window_id"
}

# The id of the first visible window whose title matches, waiting for it up to 20 s. A search
# that fails at once (the server still busy on a loaded machine) is tried again until then.
find_window() {
  local id deadline=$((SECONDS + 20))
  while [ "$SECONDS" -lt "$deadline" ]; do
    id=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# find_window, and the keyboard's focus given to that window, as a person's click on it does
# before typing into it.
focus_window() {
  local id
  id=$(find_window "$1") || return 1
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  echo "$id"
}

# Lets the program handle what it was sent and paint.
settle() { sleep "${1:-1}"; }

# Sets origin_x, origin_y, width and height of window $1.
window_geometry() {
  local info
  info=$(xwininfo -id "$1")
  origin_x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  origin_y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  width=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  height=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
}

screenshot() { import -window root "$work/$1.png"; }

# A screenshot $1-screen and, as $1, the area of window $2 alone.
window_shot() {
  local info x y w h
  screenshot "$1-screen"
  info=$(xwininfo -id "$2")
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
  convert "$work/$1-screen.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/$1.png"
}

# The colour of client pixel (x, y) of a screenshot, as RRGGBB.
pixel() {
  convert "$work/$1.png" -crop "1x1+$((origin_x + $2))+$((origin_y + $3))" -depth 8 txt:- |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr -d '#' | tr 'a-f' 'A-F'
}

# The drawing area of the plot surface (336 x 336 inside a 2-pixel border at (256, 24)).
plot_crop() { echo "336x336+$((origin_x + 258))+$((origin_y + 26))"; }

# How many pixels of the plot's drawing area in a screenshot have colour $2 (#RRGGBB).
count_colour() {
  convert "$work/$1.png" -crop "$(plot_crop)" +repage -alpha off -fill black +opaque "$2" -fill white \
    -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}

# How many pixels of the plot's drawing area differ between two screenshots.
plot_difference() {
  convert "$work/$1.png" -crop "$(plot_crop)" +repage "$work/$1-plot.png"
  convert "$work/$2.png" -crop "$(plot_crop)" +repage "$work/$2-plot.png"
  compare -metric AE "$work/$1-plot.png" "$work/$2-plot.png" null: 2>&1 || true
}

# Load File, then the path typed into its dialog.
open_through_dialog() {
  click_at "$window_id" 572 392  # Load File
  accept_open_dialog "$1"
  xdotool windowfocus --sync "$window_id" 2>/dev/null || true
}

# Types the path into the open-file dialog being opened and accepts it. The first Return may
# only take the completer's suggestion; then a second one accepts.
accept_open_dialog() {
  local dialog
  dialog=$(find_window '^Open$') || fail "the open-file dialog did not appear"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool mousemove --window "$dialog" 10 10
  xdotool type --delay 15 "$1"
  settle
  xdotool key Return
  settle
  if xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1; then
    xdotool key Return
    settle
  fi
  if xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1; then fail "the dialog did not accept $1"; fi
}

# Clicks client point (x, y) of window $1.
click_at() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  settle
}

# Ctrl+Shift+F opens the Search window, which gets the focus; Enter starts its search, which is
# given 3 s; keys given (e.g. alt+n, an option's mnemonic) are pressed before Enter. Sets search_id.
search_with_shortcuts() {
  xdotool key ctrl+shift+f
  search_id=$(find_window '^Ostrelic Search$') || fail "Ctrl+Shift+F did not open the Search window"
  xdotool windowfocus --sync "$search_id" 2>/dev/null || true
  settle
  [ $# -eq 0 ] || { xdotool key "$@"; settle; }
  xdotool key Return
  settle 3
}

# Asks window $1 to close as a window manager's close button does (WM_DELETE_WINDOW), which
# the server alone, with no window manager, cannot send.
close_window() {
  python3 - "$1" <<'PY'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1], 0)
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
PY
}

# Whether process $1 has ended: gone, or ended and not yet waited for.
has_ended() {
  ! kill -0 "$1" 2>/dev/null || ps -o stat= -p "$1" 2>/dev/null | grep -q '^Z'
}
