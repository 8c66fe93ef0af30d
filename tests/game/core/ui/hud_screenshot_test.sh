#!/bin/sh
# hud_screenshot_test.sh FORECOURT HUD_PNG_CHECK OUT_DIR: the station at the portrait default and at
# a landscape size; each screenshot must show the money counter drawn in its corner.
set -eu
app=$1
check=$2
out=$3
mkdir -p "$out/data"
for size in 540x960 1280x720; do
  rm -f "$out/hud_$size.png"
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$app" --scene gas_station_1 --window "$size" --data-dir "$out/data" \
      --screenshot "$out/hud_$size.png" --frames 8
  else
    "$app" --scene gas_station_1 --window "$size" --data-dir "$out/data" --screenshot "$out/hud_$size.png" --frames 8
  fi
  "$check" "$out/hud_$size.png" "${size%x*}" "${size#*x}"
done
