#!/bin/bash
# The shipped 32-bit programs' cases, wherever `make test` runs: under Wine
# 10 on this machine where its kernel serves the 32-bit system call gate
# (run-wine10.sh: the window's and the flasher's cases), else the flasher's
# cases in a QEMU guest whose kernel serves it (run-in-guest.sh).
# QV_PE32_PATH=guest takes the guest on purpose. Where neither can run, says
# why in one line ("PE32 cases skipped: ...") and writes it to the file
# QV_STAGE_SKIPPED names, if any.
#   run-pe32.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: run-pe32.sh BUILD_DIR}" && pwd) || exit 2
here=$(cd "$(dirname "$0")" && pwd)

skip() {
  echo "PE32 cases skipped: $1"
  [ -z "${QV_STAGE_SKIPPED:-}" ] || echo "$1" > "$QV_STAGE_SKIPPED"
  exit 0
}

# The Wine 10 root is a chroot with bind mounts, in either path.
[ "$(id -u)" = 0 ] || skip "the Wine 10 root needs root rights (chroot, bind mounts); run make test as root"
if [ "${QV_PE32_PATH:-}" != guest ] && "$build/native/bin/ia32-syscalls"; then
  exec "$here/run-wine10.sh" "$build" --programs win32
fi
if [ "${QV_PE32_PATH:-}" = guest ]; then
  echo "PE32 cases in a QEMU guest, as asked (QV_PE32_PATH=guest)"
else
  echo "PE32 cases in a QEMU guest: this kernel refuses 32-bit system calls (int 0x80) from 64-bit processes"
fi
command -v qemu-system-x86_64 > /dev/null || skip "qemu-system-x86 is not installed (make setup)"
exec "$here/run-in-guest.sh" "$build"
