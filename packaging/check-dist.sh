#!/bin/bash
# The release as CI checks it: made with the generated test image and signed
# with a throwaway certificate made for the run; the signatures verified; the
# zip's contents and the technician's guide in it checked (below); the
# package installed, its flasher asked for its version and run against its
# emulator, then removed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo
device_pid=""
trap '[ -z "$device_pid" ] || kill "$device_pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "check-dist: $1" >&2; exit 1; }
. "$root/tests/harness/lib.sh"

# One page of the guide as Internet Explorer 8 on a stock Windows 7 must read
# it: UTF-8 with a byte order mark and the charset said, CRLF line ends, no
# script, nothing fetched from outside the unpacked zip ZIP_TOP; every href
# and src a relative link to a file in it (and to an id in that file, after
# "#"). Prints each problem; the files linked go to the file LINKED.
check_guide_page() {
  local page=$1 top=$2 linked=$3 problems=0 link path anchor target
  problem() { echo "check-dist: ${page#"$top"/}: $1" >&2; problems=$((problems + 1)); }
  [ "$(head -c 3 "$page" | od -An -tx1 | tr -d ' ')" = efbbbf ] || problem "does not begin with the UTF-8 byte order mark"
  [ "$(tail -c 2 "$page" | od -An -tx1 | tr -d ' ')" = 0d0a ] || problem "its last line does not end in CRLF"
  LC_ALL=C grep -q -v $'\r$' "$page" && problem "lines that do not end in CRLF: $(LC_ALL=C grep -c -v $'\r$' "$page")"
  LC_ALL=C grep -q $'\r.' "$page" && problem "a carriage return inside a line"
  grep -q -i '<meta http-equiv="Content-Type" content="text/html; charset=utf-8">' "$page" ||
    problem "no <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
  grep -q -i '<script' "$page" && problem "a script"
  grep -q -i -E '[a-z]+://|url\(|@import' "$page" && problem "an address or a style that fetches: $(grep -o -i -m1 -E '[a-z]+://[^" ]*|url\(|@import' "$page")"
  while IFS= read -r link; do
    link=${link#*=}
    link=${link#"${link%%[!$' \t']*}"}
    link=${link#[\"\']}
    link=${link%[\"\']}
    case $link in
      "") problem "an empty href or src"; continue ;;
      *:* | /* | *\\*) problem "not a relative link inside the zip: $link"; continue ;;
    esac
    path=${link%%#*}
    anchor=""
    [ "$path" = "$link" ] || anchor=${link#*#}
    if [ -z "$path" ]; then
      target=$page
    else
      target=$(realpath -m "$(dirname "$page")/$path")
      case $target in
        "$top"/*) ;;
        *) problem "a link that leaves the zip: $link"; continue ;;
      esac
      [ -f "$target" ] || { problem "a link to a file the zip does not have: $link"; continue; }
    fi
    echo "$target" >> "$linked"
    if [ -n "$anchor" ] && ! grep -q -E "\bid=\"$anchor\"" "$target"; then
      problem "a link to a place its page does not have: $link"
    fi
  done < <(tr '\r\n' '  ' < "$page" |
    grep -o -i -E "(^|[[:space:]])(href|src)[[:space:]]*=[[:space:]]*(\"[^\"]*\"|'[^']*'|[^[:space:]>]+)")
  return $((problems != 0))
}

# The zip unpacked in ZIP_TOP: the programs, the licence and the guide in
# Russian and English, with only ASCII file names; the developers' README
# stays out. Every page of the guide as check_guide_page wants it; the index
# leads to both guides and every picture is shown on a page.
check_zip_contents() {
  local top names=$2 problems=0 file page
  top=$(realpath "$1")
  LC_ALL=C grep '[^ -~]' "$names" >&2 && { echo "check-dist: file names that are not ASCII" >&2; problems=1; }
  grep -i -E '(^|/)readme[^/]*$' "$names" >&2 && { echo "check-dist: a README in the zip" >&2; problems=1; }
  for file in quarnelvisk.exe quarnelvisk-flash.exe LICENSE.txt guide/index.html guide/guide-ru.html guide/guide-en.html; do
    [ -f "$top/$file" ] || { echo "check-dist: $file is not in the zip" >&2; problems=1; }
  done
  : > "$work/linked"
  for page in "$top"/guide/*.html; do
    [ -f "$page" ] || continue
    check_guide_page "$page" "$top" "$work/linked" || problems=1
  done
  for file in guide/guide-ru.html guide/guide-en.html; do
    grep -q -x -F "$top/$file" "$work/linked" || { echo "check-dist: no page links to $file" >&2; problems=1; }
  done
  for file in "$top"/guide/images/*; do
    [ -f "$file" ] || continue
    grep -q -x -F "$file" "$work/linked" || { echo "check-dist: no page shows ${file#"$top"/}" >&2; problems=1; }
  done
  return $problems
}

# Firmware without the window's caption for it is refused before any build.
IMAGE="$root/README.md" make -C "$root" --no-print-directory dist > "$work/refused.out" 2>&1 &&
  fail "a release with an image but no IMAGE_LABEL was made"
grep -q "IMAGE_LABEL=TEXT" "$work/refused.out" || { cat "$work/refused.out"; fail "the refusal does not ask for IMAGE_LABEL"; }
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quarnelvisk CI throwaway" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
make -C "$root" --no-print-directory dist TEST_IMAGE=1 SIGN_CERT="$work/cert.pem" SIGN_KEY="$work/key.pem"
version=$("$root/build/dist/native/bin/quarnelvisk-flash" --version | sed -n '1s/^quarnelvisk-flash //p')
zip=$root/dist/quarnelvisk-test-image-$version-win32.zip
deb=$root/dist/quarnelvisk-test-image_${version}_amd64.deb
[ -f "$root/dist/quarnelvisk-test-image-$version-win32-debug.zip" ] || fail "no debug files beside the zip"

unzip -q "$zip" -d "$work/zip"
for exe in quarnelvisk.exe quarnelvisk-flash.exe; do
  osslsigncode verify -CAfile "$work/cert.pem" -in "$work/zip/quarnelvisk-test-image-$version-win32/$exe" \
    > "$work/verify.out" 2>&1 || { cat "$work/verify.out"; fail "$exe: the signature does not verify"; }
done
echo "check-dist: both programs in the zip are signed"
unzip -Z1 "$zip" > "$work/zip-names"
check_zip_contents "$work/zip/quarnelvisk-test-image-$version-win32" "$work/zip-names" ||
  fail "the zip's contents or its guide are not as a technician must get them"
echo "check-dist: the zip has the guide in Russian and English ($(grep -c -E '^[^/]+/guide/.*[^/]$' "$work/zip-names") files), no README; every link in it stays inside"

$sudo dpkg -i "$deb" >/dev/null
installed=$(quarnelvisk-flash --version | head -1)
[ "$installed" = "quarnelvisk-flash $version" ] || fail "the installed flasher says '$installed'"
qv_start_emulator /usr/bin/quarnelvisk-device "$work/device.out" --timeout 120 --save "$work/received.bin" ||
  fail "the installed emulator gave no line"
device_pid=$QV_DEVICE_PID
status=0
LC_ALL=C.UTF-8 /usr/bin/quarnelvisk-flash "$QV_DEVICE_LINE" > "$work/flash.out" 2>&1 || status=$?
device_status=0
wait "$device_pid" || device_status=$?
device_pid=""
$sudo dpkg -r quarnelvisk-test-image >/dev/null
qv_check_flash "$work/flash.out" $status 0 "$QV_UPDATED_TEXT_EN" \
  "$root/build/dist/native/generated/stream0.bin" "$work/received.bin" $device_status ||
  { cat "$work/flash.out"; fail "the installed flasher did not update the emulator"; }
echo "check-dist: the installed package flashed its emulator; removed again"
