#!/usr/bin/env bash
# scripts/install-deps.sh on a PATH of stand-ins, so that nothing is installed: on a system
# without apt-get or dpkg-query it names what to install in one line and exits 0 (make goes on
# to CMake); on Debian it installs exactly the packages dpkg reports missing, and nothing at all
# when none is.
# Usage: install_deps.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
script="$3/scripts/install-deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# A folder holding only the tools named, taken from this system, plus the stand-ins written
# into it afterwards.
tools_folder() {
  local dir="$work/$1" tool
  shift
  mkdir -p "$dir"
  for tool in "$@"; do ln -s "$(command -v "$tool")" "$dir/$tool"; done
  echo "$dir"
}

stand_in() {  # stand_in FOLDER NAME BODY
  printf '#!%s\n%s\n' "$BASH" "$3" >"$1/$2"
  chmod +x "$1/$2"
}

run() {  # run FOLDER LEVEL: the script's output in $out, its status in $status
  status=0
  out=$(PATH="$1" "$BASH" "$script" "$2" 2>&1) || status=$?
}

# Without Debian's tools, and with only one of the two.
bare=$(tools_folder bare grep id)
half=$(tools_folder half grep id)
stand_in "$half" dpkg-query 'exit 1'
for folder in "$bare" "$half"; do
  for level in build test fuzz; do
    run "$folder" "$level"
    [ "$status" = 0 ] || fail "level $level without apt-get exits $status: $out"
    [ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "level $level without apt-get says more than one line: $out"
    case "$out" in
      *"no apt-get/dpkg-query here; install CMake 3.25+, "*"Qt 6 "*"(going on with CMake)") ;;
      *) fail "level $level without apt-get does not say what to install: $out" ;;
    esac
    case "$level:$out" in
      build:*GoogleTest* | test:*libFuzzer*) fail "level $level names more than it needs: $out" ;;
      test:*"GoogleTest, "*"Google Benchmark, "*"Xvfb, "* | fuzz:*"clang's libFuzzer runtime"* | build:*) ;;
      *) fail "level $level leaves out what it needs: $out" ;;
    esac
  done
done

# Debian: dpkg reports every package installed except those in $work/absent; apt-get and sudo
# write down how they were called.
debian=$(tools_folder debian grep id)
stand_in "$debian" dpkg-query "grep -qx \"\${@: -1}\" '$work/absent' && exit 1
echo -n 'install ok installed'"
stand_in "$debian" apt-get "echo \"apt-get \$*\" >>'$work/calls'"
stand_in "$debian" sudo 'exec "$@"'

: >"$work/absent"
run "$debian" test
[ "$status" = 0 ] && [ -z "$out" ] && [ ! -e "$work/calls" ] ||
  fail "with everything installed it exits $status, says '$out', calls $(cat "$work/calls" 2>/dev/null)"

printf '%s\n' qt6-base-dev xdotool libclang-rt-14-dev >"$work/absent"
run "$debian" test
[ "$status" = 0 ] || fail "installing the missing packages exits $status: $out"
[ "$out" = "Installing missing packages: qt6-base-dev xdotool" ] || fail "it announces '$out'"
expected="apt-get update -qq
apt-get install -y -qq --no-install-recommends qt6-base-dev xdotool"
[ "$(cat "$work/calls")" = "$expected" ] || fail "apt-get was called as: $(cat "$work/calls")"

echo "without apt-get: one line and exit 0 at every level; on Debian: exactly the missing packages"
