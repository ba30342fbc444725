#!/usr/bin/env bash
# Runs under a virtual X server from the repository root: the game under a Wayland compositor
# (weston, drawing its output into a window of that X server, which gives it a seat), through
# SDL's Wayland driver. The output holds the game's window and weston's panel above it: the
# desktop shell places a window that fills the rest at its corner. Screenshots of the output
# show the game's picture at 1x, at the scale GDK_SCALE asks (2x, exact blocks) and on an output
# of scale 2 with the automatic scale (exact 2x blocks again); an arrow key held scrolls the view.
# Without weston the test is skipped (exit 77).
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

command -v weston >/dev/null || { echo "SKIP: weston is not installed (scripts/install-deps.sh test)"; exit 77; }

weston_pid=""
stop_weston() {
  [ -n "$weston_pid" ] || return 0
  kill -TERM "$weston_pid" 2>/dev/null
  wait "$weston_pid" 2>/dev/null
  weston_pid=""
}
trap 'stop_weston; rm -rf "$work"' EXIT

# Starts weston with an output of $1 x $2 window units at scale $3, and waits (bounded) for its
# socket and its X window, which becomes the window the screenshots are taken of.
start_weston() {
  stop_weston
  # Private to this run: another compositor's socket of the same name cannot be met.
  XDG_RUNTIME_DIR="$(mktemp -d "$work/runtime.XXXXXX")" || fail "mktemp"  # mode 0700
  export XDG_RUNTIME_DIR WAYLAND_DISPLAY="vorn-wayland-$$"
  weston --backend=x11-backend.so --use-pixman --idle-time=0 --socket="$WAYLAND_DISPLAY" \
    --width="$1" --height="$2" --scale="$3" >"$work/weston.log" 2>&1 &
  weston_pid=$!
  local end=$((SECONDS + 15))
  game_id=""
  until [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && [ -n "$game_id" ]; do
    [ "$SECONDS" -le "$end" ] && kill -0 "$weston_pid" 2>/dev/null || { cat "$work/weston.log" >&2; fail "weston did not start"; }
    sleep 0.05
    game_id="$(xwininfo -root -tree | awk '/"Weston Compositor/ { print $1; exit }')"
  done
  # Weston draws the pointer into its output with the cursor of the client under it: it is put
  # over the panel.
  xdotool mousemove 200 0 || fail "xdotool"
}

# The game's window of $shown device pixels, below the panel (32 window units of $density
# device pixels each).
shot() {
  import -window "$game_id" -depth 8 "$work/output.ppm" 2>/dev/null &&
    convert "$work/output.ppm" -crop "$shown+0+$((32 * density))" +repage "$1"
}

# Starts weston with an output for a window of $1 window units at scale $2 (density), then the
# game through SDL's Wayland driver with GDK_SCALE=$3; the game's window is to be $4 device
# pixels. Decorations drawn by the client (libdecor's plug-ins, where installed) are left out.
start_game_on_wayland() {
  density="$2" shown="$4"
  start_weston "${1%x*}" $((${1#*x} + 32)) "$2"
  GDK_SCALE="$3" SDL_VIDEODRIVER=wayland SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=0 "$GAME" &
  game_pid=$!
}

# Waits up to 15 s for the view at its starting place doubled.
wait_view_doubled() {
  local end=$((SECONDS + 15))
  until shows_view_doubled 80 0; do
    [ "$SECONDS" -le "$end" ] || { cat "$work/check.txt" >&2; fail "$1: the view was not shown doubled"; }
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    sleep 0.1
  done
}

start_game_on_wayland 640x480 1 "" 640x480
wait_view 80 0 15
# Keys reach weston (and through it the game) once its window has the X server's focus.
xdotool windowfocus "$game_id" keydown Right || fail "xdotool"
wait_view 576 0 45  # the map's east edge (40 chips of 16 pixels, less the 64-pixel view): ~500 frames
xdotool keyup Right
end_game

start_game_on_wayland 1280x960 1 2 1280x960
wait_view_doubled "at GDK_SCALE=2"
end_game

start_game_on_wayland 640x480 2 "" 1280x960
wait_view_doubled "on an output of scale 2"
end_game
echo "4 passed, 0 failed"
