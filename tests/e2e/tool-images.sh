#!/bin/bash
# Image files as the field's tools write them, flashed end to end: a
# Cortex-M program built with arm-none-eabi-gcc (vector table and code at
# 0x08000000, .data in RAM at 0x20000000 loaded after the code, .bss not
# loaded), its Intel HEX and S-records from objcopy, SRecord's S-records
# (srec_cat ends them with a count record and no termination record), and
# the HEX with a DOS end-of-file byte after it. The device must receive
# objcopy -O binary's bytes padded with 0xFF; a file cut before its count or
# its end record is refused (exit 64) before the port is touched.
#   tool-images.sh BIN_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
base=0x08000000

cat > app.c <<'C'
extern unsigned _sidata[], _sdata[], _edata[], _sbss[], _ebss[], _estack[];
unsigned table[32] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597};
unsigned sums[16];
void Reset(void) {
    for (unsigned *from = _sidata, *to = _sdata; to < _edata;) *to++ = *from++;
    for (unsigned* to = _sbss; to < _ebss;) *to++ = 0;
    for (unsigned i = 0;; i = (i + 1) % 32) sums[i % 16] += table[i];
}
__attribute__((section(".vectors"), used)) const void* const vectors[] = {_estack, Reset};
C
cat > link.ld <<'LD'
MEMORY { FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 256K
         RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 20K }
SECTIONS {
  .text : { KEEP(*(.vectors)) *(.text*) *(.rodata*) } > FLASH
  .data : { _sdata = .; *(.data*) _edata = .; } > RAM AT > FLASH
  _sidata = LOADADDR(.data);
  .bss (NOLOAD) : { _sbss = .; *(.bss*) *(COMMON) _ebss = .; } > RAM
  _estack = ORIGIN(RAM) + LENGTH(RAM);
}
LD
arm-none-eabi-gcc -mcpu=cortex-m3 -mthumb -Os -nostdlib -nostartfiles -T link.ld app.c -o app.elf &&
  arm-none-eabi-objcopy -O binary app.elf app.bin &&
  arm-none-eabi-objcopy -O ihex app.elf app.hex &&
  arm-none-eabi-objcopy -O srec app.elf app.s19 &&
  srec_cat app.bin -binary -offset $base -o cat.srec -motorola -address-length=4 ||
  { echo "FAIL: the tools could not write the files"; exit 1; }
{ cat app.hex; printf '\032'; } > dos.hex
grep -q '^S[789]' cat.srec && { echo "FAIL: srec_cat wrote a termination record; this case needs one without"; exit 1; }
head -n -1 cat.srec > cut.srec
head -n -1 app.hex > cut.hex
{ cat app.bin; head -c $((260096 - $(stat -c %s app.bin))) /dev/zero | tr '\0' '\377'; } > expected.bin

fail=0
for file in app.elf app.hex app.s19 cat.srec dos.hex; do
  echo "--- $file"
  "$here/flash-case.sh" "$bin" 0 "$file," --image "$work/expected.bin" \
    --flash-args "--image $work/$file --base $base" || { echo "FAIL: $file"; fail=1; }
done
# file | what the refusal says
while IFS='|' read -r file expected; do
  output=$(timeout 30 "$bin/quarnelvisk-flash" --image "$work/$file" --base $base /dev/no-such-serial-port 2>&1)
  status=$?
  if [ $status != 64 ] || ! grep -qF -- "$work/$file: $expected" <<< "$output"; then
    echo "FAIL: $file: exit $status, expected 64 and '$expected' in: $output"
    fail=1
  fi
done <<'TABLE'
cut.srec|no termination record (S7, S8 or S9) nor a count record (S5, S6) last
cut.hex|no end-of-file record
TABLE
[ $fail = 0 ] && echo PASS
exit $fail
