#!/usr/bin/env bash
# Each layer includes only its own headers and those of the layers below it:
# engine < charts < form < work < the front ends (ui/qt, cli), which know nothing of each other;
# polish stands on the engine alone.
# Usage: layers_downward.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
cd "$3"
status=0
# layer: the project folders its files must not include from
check() {
  local layer=$1; shift
  local pattern
  pattern=$(printf '%s/|' "$@")
  pattern=${pattern%|}
  local hits
  hits=$(grep -rnE "^\s*#\s*include\s*\"(${pattern//\//\\/})" "$layer" --include='*.h' --include='*.cpp' --include='*.inc' || true)
  if [ -n "$hits" ]; then
    echo "$layer/ includes from a layer above it:"
    echo "$hits"
    status=1
  fi
}
check charts form work ui cli
check polish charts form work ui cli
check form work ui cli
check work ui cli
check cli ui
check ui cli
[ $status -eq 0 ] && echo "every layer includes downward only"
exit $status
