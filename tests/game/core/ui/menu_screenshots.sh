#!/bin/sh
# menu_screenshots.sh FORECOURT MENU_PNG_CHECK OUT_DIR: the pause screen (the window lost focus) and the
# settings panel (gear, then Settings) drawn by the desktop game, each checked for its overlay.
set -eu
app=$1
check=$2
out=$3
mkdir -p "$out"
rm -f "$out/pause_screen.png" "$out/settings_panel.png"
run() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$app" --scene gas_station_1 --window 540x960 --data-dir "$out/data" "$@"
  else
    "$app" --scene gas_station_1 --window 540x960 --data-dir "$out/data" "$@"
  fi
}
run --screenshot "$out/pause_screen.png" --frames 20 --focus-loss
run --screenshot "$out/settings_panel.png" --frames 24 --tap GearButton --tap SettingsButton
"$check" "$out/pause_screen.png" 540 960 0.03
exec "$check" "$out/settings_panel.png" 540 960 0.5
