#!/bin/sh
# ui_draw_test.sh UI_DRAW_CHECK OUT.png
set -eu
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$1" "$2"
fi
exec "$1" "$2"
