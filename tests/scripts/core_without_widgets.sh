#!/usr/bin/env bash
# No widget header outside the window (ui/qt/): the engine, the form, the work, the charts and
# the tool are headless. Nor does the form include any QtGui header: what is drawn over the
# chart is painted by the charts, the form only says what there is to draw.
# Usage: core_without_widgets.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
source_dir=$3
qt_headers() { dirname "$(find /usr/include -path "*/qt6/$1/$2" -print -quit 2>/dev/null)"; }
widgets=$(qt_headers QtWidgets QWidget)
gui=$(qt_headers QtGui QPainter)
[ -d "$widgets" ] && [ -d "$gui" ] || { echo "Qt headers not found"; exit 77; }

cd "$source_dir"
status=0
# module headers what folders...: fails when a file of the folders includes one of the headers.
forbid() {
  local module=$1 headers=$2 what=$3; shift 3
  local names hits
  names=$(ls "$headers" | sed 's/[.]/[.]/g' | paste -sd'|')
  hits=$(grep -rnE "^\s*#\s*include\s*[<\"]($module/)?($names)[>\"]" "$@" --include='*.h' --include='*.cpp' || true)
  if [ -n "$hits" ]; then
    echo "$what:"
    echo "$hits"
    status=1
  fi
}
forbid QtWidgets "$widgets" "widget headers included outside the window" engine form work charts cli
forbid QtGui "$gui" "QtGui headers included by the form" form
[ $status -eq 0 ] && echo "no widget header outside ui/qt/, no QtGui header in form/"
exit $status
