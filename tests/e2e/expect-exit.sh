#!/bin/bash
# Runs a command and checks its exit status and that its output holds a text
# (each line of it, when it has several):
#   expect-exit.sh EXPECTED_EXIT EXPECTED_TEXT COMMAND...
set -u
expected_exit="$1" expected_text="$2"
shift 2
output=$(timeout 60 "$@" 2>&1)
status=$?
echo "$output"
[ "$status" = "$expected_exit" ] || { echo "FAIL: exit status $status, expected $expected_exit"; exit 1; }
while IFS= read -r line; do
  grep -qF -- "$line" <<< "$output" || { echo "FAIL: no '$line' in the output"; exit 1; }
done <<< "$expected_text"
echo PASS
