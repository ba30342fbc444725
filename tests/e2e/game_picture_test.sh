#!/usr/bin/env bash
# Runs under a virtual X server from the repository root: after start-up the window shows the view at
# its starting place (80, 0) as computed from data/map01.mpd and data/map01.bmp, the back colour
# everywhere else, and keeps showing it while frames go on.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

start_game_on_sample_data
for _ in 1 2 3; do
  sleep 0.3
  shows_view 80 0 || { cat "$work/check.txt" >&2; fail "the picture changed without a key"; }
done
end_game
echo "1 passed, 0 failed"
