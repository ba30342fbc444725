#!/usr/bin/env bash
# Runs under a virtual X server: the game shows one window named "GAME TEST" with a 640 x 480 client
# area at 192, 107, keeps running, and ends with exit code 143 (128 + SIGTERM) on SIGTERM.
set -uo pipefail
game="$1"
fail() { echo "FAIL: $*" >&2; kill -KILL "$pid" 2>/dev/null; exit 1; }
source "$(dirname "$0")/wait_window.sh"

"$game" &
pid=$!

wait_window "GAME TEST" "$pid"
id="$window_id"

info="$(xwininfo -id "$id")"
field() { awk -F: -v k="$1" '$1 ~ k { gsub(/ /, "", $2); print $2 }' <<<"$info"; }
[ "$(field 'Width')" = 640 ] || fail "client width $(field 'Width'), not 640"
[ "$(field 'Height')" = 480 ] || fail "client height $(field 'Height'), not 480"
[ "$(field 'Absolute upper-left X')" = 192 ] || fail "x $(field 'Absolute upper-left X'), not 192"
[ "$(field 'Absolute upper-left Y')" = 107 ] || fail "y $(field 'Absolute upper-left Y'), not 107"
grep -q '"GAME TEST"' <<<"$info" || fail "window name is not GAME TEST"

sleep 2
kill -0 "$pid" 2>/dev/null || fail "the game did not keep running"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 143 ] || { echo "FAIL: exit code $status after SIGTERM, not 143" >&2; exit 1; }
echo "1 passed, 0 failed"
