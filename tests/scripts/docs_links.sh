#!/usr/bin/env bash
# Every relative link of the README, the changelog and docs/ leads somewhere: to a file of the
# tree and, with a #fragment, to a heading of that file (as the forge turns headings into
# anchors: lower case, punctuation dropped, blanks as hyphens).
# Usage: docs_links.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
cd "$3"
status=0

anchors() {  # the anchors of a Markdown file's headings
  sed -n 's/^#\{1,6\} \(.*\)/\1/p' "$1" | tr '[:upper:]' '[:lower:]' | sed "s/[^a-z0-9 _-]//g; s/ /-/g"
}

for page in README.md CHANGELOG.md docs/*.md; do
  [ -f "$page" ] || continue
  while IFS= read -r link; do
    case "$link" in http://* | https://* | mailto:*) continue ;; esac
    target=${link%%#*}
    fragment=
    [ "$target" != "$link" ] && fragment=${link#*#}
    file=$(dirname "$page")/$target
    [ -n "$target" ] || file=$page
    if [ ! -e "$file" ]; then
      echo "FAIL: $page links to $link, which is not there"
      status=1
    elif [ -n "$fragment" ] && ! anchors "$file" | grep -qx -- "$fragment"; then
      echo "FAIL: $page links to $link, which names no heading of $target"
      status=1
    fi
  done < <(grep -o '\](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/')
done
[ "$status" = 0 ] && echo "every link of the documentation leads somewhere"
exit "$status"
