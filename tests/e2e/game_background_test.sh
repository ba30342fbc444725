#!/usr/bin/env bash
# Runs under a virtual X server from the repository root: while another window has the keyboard focus,
# a held arrow key does not move the view (the game reads the keyboard in the foreground only)
# and frames go on; once the game has the focus back, the same kind of key moves it.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

start_game_on_sample_data

# Another client's window, away from the game's, takes the focus.
xmessage -geometry +900+700 "another window" 2>/dev/null &
other_pid=$!
trap 'kill "$other_pid" 2>/dev/null; rm -rf "$work"' EXIT
other_id=""
for _ in $(seq 1 100); do
  other_id="$(xdotool search --name '^xmessage$' 2>/dev/null | head -n 1)"
  [ -n "$other_id" ] && xdotool windowfocus --sync "$other_id" 2>/dev/null && break
  sleep 0.1
done
[ "$(xdotool getwindowfocus)" = "$other_id" ] || fail "the other window did not take the focus"

xdotool keydown Right
for _ in 1 2 3 4 5; do
  sleep 0.25
  shows_view 80 0 || { cat "$work/check.txt" >&2; xdotool keyup Right; fail "the view moved in the background"; }
done
xdotool keyup Right

xdotool windowfocus --sync "$game_id" || fail "the game did not take the focus back"
xdotool keydown Left
wait_view 0 0 15
xdotool keyup Left

end_game
echo "1 passed, 0 failed"
