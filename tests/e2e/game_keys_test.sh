#!/usr/bin/env bash
# Runs under a virtual X server from the repository root: the arrow keys, held across many frames, scroll the view to the map's
# far corner and back. Right and Down held together move east only (east is taken first); the
# view stops at the limits. The map is the 14 x 11-chip top-left corner of data/map01.mpd, so
# the far corner (160, 112) is a few seconds away at the display's frame rate.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
mkdir -p "$work/data"
cp data/map01.bmp data/char01.bmp "$work/data/"
{
  printf '\x0e\x00\x0b\x00'
  for y in $(seq 0 10); do dd if=data/map01.mpd bs=1 skip=$((4 + 80 * y)) count=28 status=none; done
} >"$work/data/map01.mpd"
map="$work/data/map01.mpd" chips="$work/data/map01.bmp"
maxX=160 maxY=112

start_game "$work"
wait_view 80 0 15

xdotool keydown Right keydown Down
wait_view "$maxX" 0 20
sleep 0.3
shows_view "$maxX" 0 || fail "holding Right and Down moved the view past ($maxX, 0)"
xdotool keyup Right
wait_view "$maxX" "$maxY" 20
xdotool keyup Down
sleep 0.3
shows_view "$maxX" "$maxY" || fail "the view moved on after the keys were let go"

xdotool keydown Left keydown Up
wait_view 0 "$maxY" 20
xdotool keyup Left
wait_view 0 0 20
sleep 0.3
shows_view 0 0 || fail "holding Up moved the view past (0, 0)"
xdotool keyup Up

end_game
echo "1 passed, 0 failed"
