#!/usr/bin/env bash
# Runs under a virtual X server from the repository root: the game's window destroyed by
# another client ends the game as a close does (exit code 0); the game's connection to the X
# server killed ends it with one line on standard error and a non-zero code; a SIGTERM during
# start-up still ends it in order, with 143 (128 + SIGTERM).
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
destroy="${E2E_DESTROY_WINDOW:?the path of e2e_destroy_window}"

# Waits up to 15 s for the game to end and sets status to its exit code.
wait_end() {
  status=""
  for _ in $(seq 1 150); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      status=0
      wait "$game_pid" || status=$?
      game_pid=""
      return 0
    fi
    sleep 0.1
  done
  fail "the game did not end within 15 s after $1"
}

start_game_on_sample_data 2>"$work/err"
"$destroy" "$game_id" || fail "could not destroy the window"
wait_end "its window was destroyed"
[ "$status" -eq 0 ] || { cat "$work/err" >&2; fail "exit code $status after the window was destroyed, not 0"; }
echo "ok: window destroyed from outside: exit code 0"

start_game_on_sample_data 2>"$work/err"
xdotool windowkill "$game_id" || fail "could not kill the game's X connection"
wait_end "its X connection was killed"
[ "$status" -ne 0 ] || fail "exit code 0 after the X connection was killed"
grep -q "^Project1: lost the connection to the X display $DISPLAY" "$work/err" ||
  { cat "$work/err" >&2; fail "no line about the lost connection"; }
[ "$(wc -l <"$work/err")" -eq 1 ] || { cat "$work/err" >&2; fail "more than one line on standard error"; }
echo "ok: X connection killed: exit code $status, one line: $(cat "$work/err")"

# Polls (up to 10 s) until the game runs and catches SIGTERM: its handler comes first of all,
# before the window system starts, so the signal arrives in the middle of start-up.
catches_term() {
  [ "$(readlink "/proc/$game_pid/exe")" = "$(readlink -f "$GAME")" ] || return 1
  local mask
  mask="$(awk '/^SigCgt:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null)"
  [ -n "$mask" ] && (((16#$mask >> 14) & 1))
}
for _ in 1 2 3; do
  (SDL_VIDEODRIVER=x11 exec "$GAME") &
  game_pid=$!
  for _ in $(seq 1 2000); do catches_term && break; sleep 0.005; done
  catches_term || fail "the game did not install its SIGTERM handler within 10 s"
  kill -TERM "$game_pid"
  wait_end "a SIGTERM during start-up"
  [ "$status" -eq 143 ] || fail "exit code $status after a SIGTERM during start-up, not 143"
done
echo "ok: SIGTERM during start-up: exit code 143"
echo "1 passed, 0 failed"
