#!/usr/bin/env bash
# Without a display the game must not run unseen: with DISPLAY unset, and with DISPLAY naming a
# server that does not exist, and no video driver asked for, it says so in one line on standard
# error and ends with a non-zero code at once.
set -uo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
expected="Project1: Cannot start the window system: no display answers (DISPLAY or WAYLAND_DISPLAY is unset or its server cannot be reached)"

failed=0
for display in "" ":65000"; do
  # No X server takes a display number that high; Xvfb -displayfd counts up from 0.
  if [ -n "$display" ]; then set_display=(DISPLAY="$display"); else set_display=(-u DISPLAY); fi
  status=0
  env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY "${set_display[@]}" timeout 20 "$game" >"$work/out" 2>"$work/err" ||
    status=$?
  what="DISPLAY=${display:-(unset)}"
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    echo "FAIL: $what: exit code $status, not an error code" >&2
    failed=$((failed + 1))
  # Libraries that SDL tries may add lines of their own; the program's own is one line.
  elif [ "$(grep '^Project1:' "$work/err")" != "$expected" ]; then
    echo "FAIL: $what: standard error was:" >&2
    cat "$work/err" >&2
    failed=$((failed + 1))
  else
    echo "ok: $what: exit code $status, one line on standard error"
  fi
done
[ "$failed" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
