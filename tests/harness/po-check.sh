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
(cd "$src" && find -L base console image platform serial -name '*.cpp' -o -name '*.h' | sort) > "$work/files"
(cd "$src" && xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Tr --keyword=TrLater --keyword=Text:1 \
  --force-po --no-location --sort-output -f "$work/files" -o "$work/code.pot") || { echo "FAIL: xgettext"; exit 1; }
count=0
for po in "$src"/po/*.po; do
  count=$((count + 1))
  name=$(basename "$po")
  stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) || { echo "FAIL: $name: $stats"; fail=1; }
  case "$stats" in *fuzzy* | *untranslated*) echo "FAIL: $name: $stats"; fail=1 ;; esac
  # Each way round: the code's texts all in the catalog, and the catalog's
  # all in the code.
  LC_ALL=C msgcmp "$po" "$work/code.pot" > "$work/missing" 2>&1 ||
    { echo "FAIL: $name lacks texts of the code:"; cat "$work/missing"; fail=1; }
  LC_ALL=C msgcmp --use-untranslated "$work/code.pot" "$po" > "$work/left" 2>&1 ||
    { echo "FAIL: $name holds texts the code no longer has:"; cat "$work/left"; fail=1; }
  echo "$name: $stats"
done
[ $count -gt 0 ] || { echo "FAIL: no catalogs in $src/po"; fail=1; }
[ $fail = 0 ] && echo PASS
exit $fail
