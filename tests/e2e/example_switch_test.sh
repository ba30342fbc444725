#!/usr/bin/env bash
# Runs inside a virtual X server from the repository root, with the window_switch example as
# its argument: the example shows data/map01.bmp stretched over its window; Alt+Enter takes it
# to full screen (the window covers the screen, the picture scaled) and back to its 640 x 480
# window, and after each switch the window shows the picture again. Every wait is bounded.
set -uo pipefail
example="$1"
picture=data/map01.bmp
work="$(mktemp -d)"
pid=""
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  exit 1
}

source "$(dirname "$0")/wait_window.sh"

"$example" &
pid=$!

wait_window "WINDOW SWITCH" "$pid"
id="$window_id"

# "x y width height" of the window on the screen.
geometry() {
  xwininfo -id "$id" | awk -F: '
    /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
    /^ *Width/ { w = $2 } /^ *Height/ { h = $2 }
    END { gsub(/ /, "", x); gsub(/ /, "", y); gsub(/ /, "", w); gsub(/ /, "", h); print x, y, w, h }'
}

# Succeeds when the window is at "$1" (x y width height) and shows the picture stretched over
# it: one sample from the middle of each picture pixel's block must be that pixel's colour.
shows_picture_at() {
  [ "$(geometry)" = "$1" ] || return 1
  import -window "$id" -depth 8 "$work/shot.ppm" 2>/dev/null || return 1
  local size
  size="$(identify -format '%wx%h' "$picture")"
  convert "$work/shot.ppm" -sample "$size!" "$work/seen.ppm" 2>/dev/null || return 1
  [ "$(compare -metric AE "$work/seen.ppm" "$picture" null: 2>&1)" = 0 ]
}

# Waits up to $2 seconds for shows_picture_at "$1".
wait_picture_at() {
  local end=$((SECONDS + $2))
  while [ "$SECONDS" -le "$end" ]; do
    shows_picture_at "$1" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the example ended"
    sleep 0.1
  done
  fail "the window (now at $(geometry)) did not show its picture at $1 within $2 s"
}

# Alt+Enter, held across several frames so that a frame sees it.
alt_enter() {
  xdotool keydown --window "$id" alt keydown --window "$id" Return
  sleep 0.3
  xdotool keyup --window "$id" Return keyup --window "$id" alt
}

screen="$(xwininfo -root | awk -F: '/^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { gsub(/ /, "", w); gsub(/ /, "", h); print w, h }')"

wait_picture_at "100 80 640 480" 15
alt_enter
wait_picture_at "0 0 $screen" 15
alt_enter
wait_picture_at "100 80 640 480" 15

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 143 ] || fail "exit code $status after SIGTERM, not 143"
echo "1 passed, 0 failed"
