#!/bin/bash
# One flasher a COM port under Wine, whose tty ports do not enforce the
# share mode: while a first flasher uploads (the short image on a line
# paced at 2400 bit/s: about 1.1 s a block, well inside the watchdog, and
# 9 s in all, time enough for a second Wine program to start on a loaded
# machine), a second one on the same port is refused with exit 3 and
# "another program holds it", and the first one's upload completes byte
# for byte.
#   wine-port-lock.sh TOOLS_DIR SHORT_IMAGE_FLASHER_EXE SHORT_IMAGE
set -u
here=$(cd "$(dirname "$0")" && pwd)
tools=$(cd "$1" && pwd) flasher="$2" image="$3"
. "$here/lib.sh"
prefix="${QV_WINEPREFIX:-$here/../../build/wineprefix}"
export QV_WINEPREFIX="$prefix"
work=$(mktemp -d)
first=""
trap 'qv_stop_pid "$first"; qv_stop_pid "$QV_DEVICE_PID"; qv_unmap_port "$prefix" COM9; rm -rf "$work"' EXIT
qv_prepare_prefix "$prefix"

qv_start_emulator "$tools/quarnelvisk-device" "$work/device.out" --timeout 120 --blocks 8 --baud 2400 \
  --save "$work/received.bin" || exit 1
qv_map_port "$prefix" COM9 "$QV_DEVICE_LINE" || exit 1
qv_start_wineserver "$prefix" 60
run_flasher() { QV_MODEM_LINES=288 LD_PRELOAD="$tools/libqv-modem-lines.so" "$qv_wine_run" "$flasher" "$@"; }
run_flasher COM9 > "$work/first.out" 2>&1 &
first=$!
i=0
# It names the device as the upload begins.
while ! grep -q "MZK7" "$work/first.out" 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
fail=0
grep -q "MZK7" "$work/first.out" || { echo "FAIL: the first flasher found no device"; fail=1; }
# In English, as a user of an English interface reads it.
QV_WINE_LANG=en_US.UTF-8 run_flasher --probe-timeout 1 COM9 > "$work/second.out" 2>&1
second=$?
tr -d '\r' < "$work/second.out"
[ $second = 3 ] || { echo "FAIL: the second flasher ended $second, expected 3 (port unavailable)"; fail=1; }
grep -qF "another program holds it" "$work/second.out" || { echo "FAIL: the second flasher did not say that another program holds the port"; fail=1; }
wait "$first"
status=$?
first=""
wait "$QV_DEVICE_PID"
device_status=$?
QV_DEVICE_PID=""
tr -d '\r' < "$work/first.out" > "$work/first.txt"
qv_check_flash "$work/first.txt" $status 0 "$QV_UPDATED_TEXT" "$image" "$work/received.bin" $device_status || fail=1
[ $fail = 0 ] || cat "$work/first.txt"
[ $fail = 0 ] && echo PASS
exit $fail
