#!/usr/bin/env bash
# The running game's share of one core under a real X server (a private Xvfb), window system
# work in the program included: starts Project1 from the repository root, lets it settle, then
# reads its user + system time from /proc over a fixed number of seconds and prints one
# summary line. A measurement, not a test: it fails only when the game cannot be run.
#   bench/game_cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
seconds="${2:-10}"
game="$build/Project1"
[ -x "$game" ] || { echo "game_cpu: $game not found; build it first" >&2; exit 1; }
cd "$root"

# Inside the virtual X server.
measure() {
  local game="$1" seconds="$2"
  fail() { echo "game_cpu: $*" >&2; kill -KILL "$pid" 2>/dev/null; exit 1; }
  source "$3/tests/e2e/wait_window.sh"
  SDL_VIDEODRIVER=x11 "$game" &
  pid=$!
  wait_window "GAME TEST" "$pid"
  sleep 2  # start-up (loading, the first frames) is not the running game
  # Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks. The command name
  # (field 2) holds no spaces here.
  ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  local t0 start t1 end
  t0="$(ticks)"
  start="$(date +%s.%N)"
  sleep "$seconds"
  t1="$(ticks)"
  end="$(date +%s.%N)"
  kill -TERM "$pid"
  wait "$pid" || true
  awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v s="$start" -v e="$end" 'BEGIN {
    wall = e - s; cpu = t / hz
    printf "frame CPU at 60 fps under X: Project1 %.2f s of CPU in %.1f s, %.2f %% of one core (goal < 1 %%, window system work in the program included)\n", cpu, wall, 100 * cpu / wall
  }'
}

bash "$root/tests/e2e/with_xvfb.sh" \
  bash -c "$(declare -f measure)"'; measure "$@"' _ "$game" "$seconds" "$root"
