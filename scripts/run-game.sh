#!/usr/bin/env bash
# Runs the game test from the repository root (it reads data/ from there).
#   scripts/run-game.sh BUILD_DIR
# With a usable display (X with $DISPLAY answering, or Wayland) the game runs in the
# foreground until its window is closed. Without one, it runs under a virtual X server for a
# few seconds, a PNG screenshot of its window is saved and its path printed, the game is ended
# with SIGTERM and must exit with 143 (128 + SIGTERM, after its orderly end).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
game="$build/Project1"
[ -x "$game" ] || { echo "run-game: $game not found; build first" >&2; exit 1; }
cd "$root"

if [ "${SDL_VIDEODRIVER:-}" = wayland ] && [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game"
fi
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$game"
fi

seconds="${RUN_GAME_SECONDS:-4}"
shot_dir="$root/screenshots"
shot="$shot_dir/game-test.png"
mkdir -p "$shot_dir"

# The part that runs inside the virtual X server.
headless() {
  local game="$1" shot="$2" seconds="$3"
  SDL_VIDEODRIVER=x11 "$game" &
  local pid=$!
  local id=""
  for _ in $(seq 1 50); do
    id="$(xdotool search --name '^GAME TEST$' 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$id" ]; then
    echo "run-game: no window named GAME TEST appeared" >&2
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" || true
    return 1
  fi
  sleep "$seconds"
  import -window "$id" "$shot"
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  if [ "$status" -ne 143 ]; then
    echo "run-game: the game exited with $status after SIGTERM" >&2
    return 1
  fi
}

echo "No display: running the game under a virtual X server for ${seconds} s"
# The launcher runs a command, not a function: pass the function's code itself.
bash "$root/tests/e2e/with_xvfb.sh" \
  bash -c "$(declare -f headless)"'; headless "$@"' _ "$game" "$shot" "$seconds"
echo "Screenshot: $shot"
