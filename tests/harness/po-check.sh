#!/bin/bash
# The translations against the code: each po/*.po passes msgfmt --check with
# every text translated and none fuzzy, and holds exactly the texts the code
# marks for translation (Tr, TrLater, Text): none missing, none left over.
#   po-check.sh SOURCE_DIR
set -u
src="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
(cd "$src" && find base console image platform serial -name '*.cpp' -o -name '*.h' | sort) > "$work/files"
(cd "$src" && xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Tr --keyword=TrLater --keyword=Text:1 \
  --no-location --sort-output -f "$work/files" -o "$work/code.pot") || { echo "FAIL: xgettext"; exit 1; }
msgids() { msgcat --no-wrap --sort-output "$1" | sed -n 's/^msgid //p' | grep -vx '""'; }
msgids "$work/code.pot" > "$work/code.ids"
count=0
for po in "$src"/po/*.po; do
  count=$((count + 1))
  name=$(basename "$po")
  stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) || { echo "FAIL: $name: $stats"; fail=1; }
  case "$stats" in *fuzzy* | *untranslated*) echo "FAIL: $name: $stats"; fail=1 ;; esac
  msgids "$po" > "$work/po.ids"
  missing=$(comm -23 "$work/code.ids" "$work/po.ids")
  left=$(comm -13 "$work/code.ids" "$work/po.ids")
  [ -z "$missing" ] || { echo "FAIL: $name lacks:"; echo "$missing"; fail=1; }
  [ -z "$left" ] || { echo "FAIL: $name holds texts the code no longer has:"; echo "$left"; fail=1; }
  echo "$name: $stats"
done
[ $count -gt 0 ] || { echo "FAIL: no catalogs in $src/po"; fail=1; }
[ $fail = 0 ] && echo PASS
exit $fail
