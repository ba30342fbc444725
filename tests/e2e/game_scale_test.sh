#!/usr/bin/env bash
# Runs under a virtual X server from the repository root: the desktop states its scale through
# Xft.dpi (set with xrdb, as a desktop session does). At 144 DPI (1.5, rounded down) the game's
# window is its own 640 x 480; at 192 DPI it is 1280 x 960, pulled back onto the 1280 x 1024
# screen, and what it shows is exactly today's picture with each pixel a 2 x 2 block, also once
# frames have gone on.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

size() { xwininfo -id "$game_id" | awk -F: '/^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { gsub(/ /, "", w); gsub(/ /, "", h); print w "x" h }'; }

echo "Xft.dpi: 144" | xrdb -merge || fail "xrdb"
start_game_on_sample_data
[ "$(size)" = 640x480 ] || fail "at 144 DPI the window is $(size), not 640x480"
end_game

echo "Xft.dpi: 192" | xrdb -merge || fail "xrdb"
start_game .
[ "$(size)" = 1280x960 ] || fail "at 192 DPI the window is $(size), not 1280x960"
end=$((SECONDS + 15))
until shows_view_doubled 80 0; do
  [ "$SECONDS" -le "$end" ] || { cat "$work/check.txt" >&2; fail "the window did not show the view doubled"; }
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
  sleep 0.1
done
for _ in 1 2 3; do
  sleep 0.3
  shows_view_doubled 80 0 || { cat "$work/check.txt" >&2; fail "the doubled picture changed without a key"; }
done
end_game
echo "2 passed, 0 failed"
