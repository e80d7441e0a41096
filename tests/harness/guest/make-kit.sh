#!/bin/sh
# Makes the guest kit in KIT_DIR (once): Debian's kernel for amd64 with the
# USB serial modules it loads from its initramfs, the virtio and 9p modules
# that let a guest mount a folder of this machine (modules/9p), and the
# static busybox that is the guest's shell and tools. Nothing is installed on this machine:
# the kernel package is downloaded and unpacked into KIT_DIR.
#   make-kit.sh KIT_DIR
set -eu
kit="$1"
# The kernel that linux-image-amd64 names today; a newer one makes a new kit.
kernel_package=$(apt-cache depends linux-image-amd64 2>/dev/null | sed -n 's/^ *Depends: \(linux-image-[0-9].*\)/\1/p' | head -1)
if [ -z "$kernel_package" ]; then
  apt-get update -qq
  kernel_package=$(apt-cache depends linux-image-amd64 | sed -n 's/^ *Depends: \(linux-image-[0-9].*\)/\1/p' | head -1)
fi
[ -n "$kernel_package" ] || { echo "make-kit: no kernel package named by linux-image-amd64" >&2; exit 1; }
# The kit's contents, so that a kit of fewer modules is made anew.
kind="$kernel_package with 9p"
if [ -f "$kit/ready" ] && [ "$(cat "$kit/ready")" = "$kind" ]; then exit 0; fi
[ -x /bin/busybox ] && busybox --list | grep -qx cpio || { echo "make-kit: busybox-static is missing (make setup)" >&2; exit 1; }
command -v qemu-system-x86_64 >/dev/null || { echo "make-kit: qemu-system-x86 is missing (make setup)" >&2; exit 1; }

rm -rf "$kit"
mkdir -p "$kit/unpacked"
(cd "$kit" && apt-get download "$kernel_package" >/dev/null 2>&1) ||
  { echo "make-kit: cannot download $kernel_package" >&2; exit 1; }
dpkg-deb -x "$kit"/"$kernel_package"_*.deb "$kit/unpacked"
cp "$kit"/unpacked/boot/vmlinuz-* "$kit/vmlinuz"
mkdir -p "$kit/modules"
# take FOLDER MODULE...: the modules (paths under the kernel's module tree)
# into FOLDER, with the order they are loaded in: each needs the ones
# before it.
take() {
  folder="$kit/$1"
  shift
  mkdir -p "$folder"
  : > "$folder/order"
  for module in "$@"; do
    found=$(find "$kit"/unpacked/lib/modules/*/kernel -path "*/$module.ko*" | head -1)
    [ -n "$found" ] || { echo "make-kit: $module is not in $kernel_package" >&2; exit 1; }
    name=$(basename "$module")
    case "$found" in
      *.xz) xz -dc "$found" > "$folder/$name.ko" ;;
      *) cp "$found" "$folder/$name.ko" ;;
    esac
    echo "$name" >> "$folder/order"
  done
}
take modules drivers/usb/common/usb-common drivers/usb/core/usbcore drivers/usb/host/xhci-hcd \
  drivers/usb/host/xhci-pci drivers/usb/serial/usbserial drivers/usb/serial/ftdi_sio
take modules/9p drivers/virtio/virtio_ring drivers/virtio/virtio drivers/virtio/virtio_pci_modern_dev \
  drivers/virtio/virtio_pci_legacy_dev drivers/virtio/virtio_pci net/9p/9pnet net/9p/9pnet_virtio \
  fs/netfs/netfs fs/fscache/fscache fs/9p/9p
rm -rf "$kit/unpacked" "$kit"/*.deb
echo "$kind" > "$kit/ready"
echo "guest kit: $kernel_package"
