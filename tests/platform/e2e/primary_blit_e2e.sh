#!/bin/sh
# A blit to the primary surface shows its colours in the window: runs the program under a
# virtual X display and checks pixels of the window's screenshot.
# Usage: primary_blit_e2e.sh PROGRAM WORKDIR
set -eu
program=$1
shot=$2/primary_blit_e2e.png
rm -f "$shot"
# The launcher lets the server choose a free display, so tests can run side by side.
bash "$(dirname "$0")/../../e2e/with_xvfb.sh" "$program" "$shot"

failures=0
expect() {  # x y RRGGBB what
  got=$(convert "$shot" -format "%[hex:p{$1,$2}]" info: | cut -c1-6)
  if [ "$got" = "$3" ]; then
    echo "ok: $4 at ($1,$2) is $3"
  else
    echo "FAIL: $4 at ($1,$2) is $got, expected $3"
    failures=$((failures + 1))
  fi
}
size=$(convert "$shot" -format "%wx%h" info:)
[ "$size" = "320x240" ] || { echo "FAIL: screenshot is $size, expected 320x240"; exit 1; }
# The yellow border of the picture lies outside the client area and must not show.
expect 0 0 FF0000 "red half, top-left corner"
expect 80 200 FF0000 "red half"
expect 240 40 0000FF "blue half"
expect 317 237 0000FF "blue half, bottom-right corner"
expect 160 120 00FF00 "green square"
expect 141 101 00FF00 "green square corner"
expect 139 99 FF0000 "outside the square"
expect 0 239 FF0000 "red half, bottom-left corner"
expect 319 0 0000FF "blue half, top-right corner"
[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
