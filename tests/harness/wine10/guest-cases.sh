#!/bin/sh
# Inside the Wine 10 root of a guest (guest-init): makes the guest's Wine
# prefix once, maps each case's COM name to its UART, and runs the flasher
# once for each line of CASES ("NAME COM NODE ARGS..."), with its output in
# the file NAME.out beside CASES. The file settings beside CASES names the
# FLASHER and the PREFIX. Reports on the console:
#   @@prefix SECONDS          the prefix was made, in that time
#   @@end NAME STATUS SECONDS
#   guest-cases.sh CASES
cases="$1"
. "$(dirname "$cases")/settings"
export WINEPREFIX="$PREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ru_RU.UTF-8
now() { cut -d' ' -f1 /proc/uptime; }
since() { awk "BEGIN { printf \"%.1f\", $(now) - $1 }"; }
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  begun=$(now)
  mkdir -p "$WINEPREFIX"
  /usr/lib/wine/wine64 wineboot -i > /dev/null 2>&1
  /usr/lib/wine/wineserver -w
  echo "@@prefix $(since "$begun")"
fi
while read -r name com node args; do
  /usr/lib/wine/wine64 reg add 'HKLM\Software\Wine\Ports' /v "$com" /d "$node" /f > /dev/null 2>&1 ||
    echo "@@fail cannot map $com"
done < "$cases"
# Wine reads the mapping when its server starts.
/usr/lib/wine/wineserver -k
/usr/lib/wine/wineserver -w
while read -r name com node args; do
  begun=$(now)
  # shellcheck disable=SC2086
  timeout 240 /usr/lib/wine/wine64 "$FLASHER" $args "$com" > "$(dirname "$cases")/$name.out" 2>&1
  echo "@@end $name $? $(since "$begun")"
done < "$cases"
/usr/lib/wine/wineserver -k
/usr/lib/wine/wineserver -w
