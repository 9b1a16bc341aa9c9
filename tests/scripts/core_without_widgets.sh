#!/usr/bin/env bash
# No widget header outside the window (ui/qt/): the engine, the form, the charts and the tool
# are headless.
# Usage: core_without_widgets.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
source_dir=$3
widgets=$(dirname "$(find /usr/include -path '*/qt6/QtWidgets/QWidget' -print -quit 2>/dev/null)")
[ -d "$widgets" ] || { echo "QtWidgets headers not found"; exit 77; }

names=$(ls "$widgets" | sed 's/[.]/[.]/g' | paste -sd'|')
cd "$source_dir"
hits=$(grep -rnE "^\s*#\s*include\s*[<\"](QtWidgets/)?($names)[>\"]" \
         engine form charts ui cli --include='*.h' --include='*.cpp' | grep -v '^ui/qt/' || true)
if [ -n "$hits" ]; then
  echo "widget headers included outside the window:"
  echo "$hits"
  exit 1
fi
echo "no widget header outside ui/qt/"
