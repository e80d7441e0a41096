#!/bin/bash
# The command lines' options as each program's own table gives them (its
# --help), against what is written of them elsewhere: every option in the
# manual page, and the manual page naming no other; the flasher's also in
# its bash completion and the README.
#   options-check.sh BIN_DIR SOURCE_DIR
set -u
bin="$1" src="$2"
fail=0
options_of_help() { LC_ALL=C "$bin/$1" --help 2>&1 | grep -oE '^ +--[a-z0-9-]+' | tr -d ' ' | sort -u; }
options_of_man() { grep -oE '\\-\\-[a-z0-9]+(\\-[a-z0-9]+)*' "$1" | sed 's/\\-/-/g' | sort -u; }
check() {
  local program=$1 man="$src/packaging/debian/$1.1"
  shift
  local options
  options=$(options_of_help "$program")
  [ -n "$options" ] || { echo "FAIL: $program --help names no option"; fail=1; return; }
  local option place
  for option in $options; do
    options_of_man "$man" | grep -qx -- "$option" || { echo "FAIL: $program.1 lacks $option"; fail=1; }
    for place in "$@"; do
      grep -qE -- "$option([^a-z0-9-]|\$)" "$place" || { echo "FAIL: $(basename "$place") lacks $program $option"; fail=1; }
    done
  done
  for option in $(options_of_man "$man"); do
    grep -qx -- "$option" <<< "$options" || { echo "FAIL: $program.1 names $option, which the program does not have"; fail=1; }
  done
  echo "$program: $(wc -w <<< "$options") options"
}
check quarnelvisk-flash "$src/packaging/debian/quarnelvisk-flash.bash" "$src/README.md"
check quarnelvisk-device
[ $fail = 0 ] && echo PASS
exit $fail
