#!/bin/bash
# The shipped 32-bit flasher's cases (updated, wrong CRC, no device) under
# Wine 10 inside a QEMU guest, for a machine whose kernel refuses the 32-bit
# system call gate that WoW64 needs: the guest's kernel serves it (QEMU
# emulates it under TCG). The guest mounts the Wine 10 root and the build
# folder over virtio-9p; each case's emulator stays on this machine, its pty
# being one of the guest's UARTs (ttyS1 on). The guest's Wine prefix is made
# once, in the guest, and kept under BUILD_DIR.
#   run-in-guest.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: run-in-guest.sh BUILD_DIR}" && pwd) || exit 2
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$here/../../.." && pwd)
root="$build/wine10-root"
kit="$build/native/guest-kit"
tools="$build/native/bin"
flasher="$build/win32/bin/short-image/quarnelvisk-flash.exe"
. "$here/../lib.sh"
. "$here/mounts.sh"

"$here/../guest/make-kit.sh" "$kit" || exit 1
"$here/make-root.sh" "$root" "$tree" || exit 1
# The guest sees the root as it is on disk, never through this machine's
# binds; its own mounts need their points there.
qv_root_unmount "$root" "$tree"
mkdir -p "$root$build" "$root/dev/pts"

run="$build/wine10-guest-run"
rm -rf "$run"
mkdir -p "$run/initrd/bin" "$run/initrd/modules" "$run/initrd/proc" "$run/initrd/sys" "$run/initrd/dev"
cp "$here/guest-cases.sh" "$run/"
printf 'PREFIX=%s\nFLASHER=%s\n' "$build/wine10-guest-prefix" "$flasher" > "$run/settings"

pids=()
qemu_pid=""
cleanup() {
  qv_stop_pid "$qemu_pid"
  for pid in "${pids[@]}"; do qv_stop_pid "$pid"; done
}
trap cleanup EXIT

# NAME EXIT TEXT EMULATOR_OPTIONS: a case, its emulator and its UART.
names=() ports=()
declare -A want_exit want_text device_pid
add_case() {
  local name=$1 n=${#names[@]}
  want_exit[$name]=$2 want_text[$name]=$3
  shift 3
  qv_start_emulator "$tools/quarnelvisk-device" "$run/$name.device" --timeout 600 --blocks 8 \
    --save "$run/$name.received" "$@" || { echo "FAIL: no emulator for $name"; exit 1; }
  pids+=("$QV_DEVICE_PID")
  device_pid[$name]=$QV_DEVICE_PID
  names+=("$name")
  ports+=(-chardev "tty,id=line$n,path=$QV_DEVICE_LINE" -device "isa-serial,chardev=line$n")
  # A slow start under emulation is no silent device: the probe waits longer.
  echo "$name COM$((n + 7)) /dev/ttyS$((n + 1)) --probe-timeout 10" >> "$run/cases"
}
add_case updated 0 "$QV_UPDATED_TEXT"
add_case wrong_crc 1 "$QV_FAILED_TEXT" --wrong-crc 3
add_case no_device 2 "$QV_NOT_FOUND_TEXT" --no-answer

cp /bin/busybox "$run/initrd/bin/busybox"
cp "$here/guest-init" "$run/initrd/init"
chmod +x "$run/initrd/init"
cp "$kit"/modules/9p/*.ko "$kit/modules/9p/order" "$run/initrd/modules/"
printf 'BUILD=%s\nSCRIPT=%s\nCASES=%s\n' "$build" "$run/guest-cases.sh" "$run/cases" > "$run/initrd/settings"
(cd "$run/initrd" && find . | busybox cpio -o -H newc 2>/dev/null | gzip -1) > "$run/initrd.gz"

begun=$SECONDS
timeout "${QV_GUEST_SECONDS:-600}" qemu-system-x86_64 -accel tcg -smp 2 -m 2048 -display none -monitor none -nic none \
  -no-reboot -kernel "$kit/vmlinuz" -initrd "$run/initrd.gz" -append "console=ttyS0 quiet loglevel=3 panic=-1" \
  -chardev "file,id=console,path=$run/console.log" -serial chardev:console "${ports[@]}" \
  -virtfs "local,path=$root,mount_tag=wineroot,security_model=passthrough,readonly=on" \
  -virtfs "local,path=$build,mount_tag=build,security_model=passthrough" > "$run/qemu.log" 2>&1 &
qemu_pid=$!
wait "$qemu_pid"
qemu_status=$?
qemu_pid=""
tr -d '\r' < "$run/console.log" > "$run/console"
echo "--- PE32 flasher in the guest: QEMU exit $qemu_status, $((SECONDS - begun)) s from start to power-off"
grep '^@@prefix' "$run/console" | sed 's/^@@prefix \(.*\)/the guest made its Wine prefix in \1 s/'
grep -q '^@@done' "$run/console" || { echo "FAIL: the guest did not finish"; tail -40 "$run/console"; cat "$run/qemu.log"; exit 1; }
grep '^@@fail' "$run/console" && exit 1

passed=0 failed=0
for name in "${names[@]}"; do
  kill -TERM "${device_pid[$name]}" 2>/dev/null
  wait "${device_pid[$name]}"
  device_status=$?
  read -r status seconds < <(sed -n "s/^@@end $name //p" "$run/console")
  tr -d '\r' < "$run/$name.out" > "$run/$name.txt" 2>/dev/null
  echo "--- $name: exit ${status:-none}, $seconds s in the guest"
  cat "$run/$name.txt"
  image=""
  [ "${want_exit[$name]}" != 0 ] || image="$build/native/generated/stream0-short.bin"
  if qv_check_flash "$run/$name.txt" "${status:-none}" "${want_exit[$name]}" "${want_text[$name]}" "$image" \
    "$run/$name.received" "$device_status"; then
    passed=$((passed + 1)); echo "=== PASS PE32 flasher in the guest: $name"
  else
    failed=$((failed + 1)); echo "=== FAIL PE32 flasher in the guest: $name"
  fi
done
echo "$passed passed, $failed failed"
[ $failed = 0 ]
