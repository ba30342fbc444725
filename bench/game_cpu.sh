#!/usr/bin/env bash
# The running game's share of one core under a real X server (a private Xvfb), window system
# work in the program included, beside its peer: a bare SDL2 program paced at 60 frames a
# second that shows a small changing rectangle each frame (bench/sdl_frame_floor.cpp), the
# least any windowed SDL2 game pays. Each is started from the repository root, left to settle,
# then its CPU time is read from /proc over a fixed number of seconds. A measurement, not a
# test: it fails only when a program cannot be run.
#   bench/game_cpu.sh BUILD_DIR [SECONDS] [ROUNDS] [SCALE]
# With SCALE above 1 the desktop states that scale (Xft.dpi, set with xrdb), so the game's
# window is SCALE times as large; the peer is then asked for the same window through an SDL
# renderer with a logical size of 640 x 480 and integer scaling.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
seconds="${2:-10}"
rounds="${3:-3}"
scale="${4:-1}"
game="$build/Project1"
floor="$build/bench/sdl_frame_floor"
for program in "$game" "$floor"; do
  [ -x "$program" ] || { echo "game_cpu: $program not found; build it first" >&2; exit 1; }
done
cd "$root"

# Inside the virtual X server: prints "<cpu seconds> <wall seconds>" for PROGRAM showing WINDOW.
measure() {
  local program="$1" window="$2" seconds="$3"
  fail() { echo "game_cpu: $*" >&2; kill -KILL "$pid" 2>/dev/null; exit 1; }
  source "$4/tests/e2e/wait_window.sh"
  SDL_VIDEODRIVER=x11 "$program" "${@:5}" &
  pid=$!
  wait_window "$window" "$pid"
  sleep 2  # start-up (loading, the first frames) is not the running program
  # Nanoseconds on the CPU of every thread (the first field of schedstat), where the kernel
  # keeps it; otherwise user + system clock ticks (fields 14 and 15 of stat), which are coarse.
  cpu() {
    if [ -r "/proc/$pid/schedstat" ]; then
      cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%.6f\n", ns / 1e9 }'
    else
      awk -v hz="$(getconf CLK_TCK)" '{ printf "%.6f\n", ($14 + $15) / hz }' "/proc/$pid/stat"
    fi
  }
  local c0 start c1 end
  c0="$(cpu)"
  start="$(date +%s.%N)"
  sleep "$seconds"
  c1="$(cpu)"
  end="$(date +%s.%N)"
  kill -TERM "$pid"
  wait "$pid" || true
  awk -v c0="$c0" -v c1="$c1" -v s="$start" -v e="$end" 'BEGIN { printf "%.6f %.3f\n", c1 - c0, e - s }'
}

# ROUNDS alternating runs of the game and its peer: on a shared machine one run of each can be
# off by half a point either way, so each round is printed and the medians are the figure.
both() {
  local game_runs="" floor_runs="" round
  [ "$6" -gt 1 ] && { echo "Xft.dpi: $((96 * $6))" | xrdb -merge || exit 1; }
  for round in $(seq 1 "$5"); do
    game_runs+="$(measure "$1" "GAME TEST" "$3" "$4") "
    floor_runs+="$(measure "$2" "FRAME FLOOR" "$3" "$4" "$6") "
  done
  awk -v g="$game_runs" -v f="$floor_runs" -v s="$3" -v x="$6" '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    BEGIN {
      n = split(g, a, " ") / 2; split(f, b, " ")
      for (i = 1; i <= n; i++) {
        game[i] = 100 * a[2 * i - 1] / a[2 * i]; peer[i] = 100 * b[2 * i - 1] / b[2 * i]; above[i] = game[i] - peer[i]
        printf "round %d: Project1 %.2f %%, the bare SDL2 program %.2f %%\n", i, game[i], peer[i]
      }
      printf "frame CPU at 60 fps under X, scale %d: Project1 %.2f %% of one core, median of %d runs of %s s (goal < 1 %%, window system work in the program included); a bare SDL2 program at 60 fps %.2f %%, the game %.2f %% above it\n", x, median(game, n), n, s, median(peer, n), median(above, n)
    }'
}

bash "$root/tests/e2e/with_xvfb.sh" \
  bash -c "$(declare -f measure both)"'; both "$@"' _ "$game" "$floor" "$seconds" "$root" "$rounds" "$scale"
