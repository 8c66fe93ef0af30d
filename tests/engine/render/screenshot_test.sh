#!/bin/sh
# screenshot_test.sh FORECOURT PNG_CHECK OUT.png DATA_DIR
set -eu
app=$1
check=$2
out=$3
data=$4
rm -f "$out"
mkdir -p "$data"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "$app" --scene render_test --window 540x960 --data-dir "$data" \
    --screenshot "$out" --frames 6
else
  "$app" --scene render_test --window 540x960 --data-dir "$data" --screenshot "$out" --frames 6
fi
exec "$check" "$out" 540 960
