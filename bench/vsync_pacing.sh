#!/usr/bin/env bash
# Frame pacing with VsyncAtWindowed under a private virtual X server, whose Present extension
# ticks 60 times a second: the intervals between the returns of Flip, as a histogram around the
# period, first with the real vertical blank (the Present extension), then with the library's
# timed wait (VORN_NO_PRESENT=1), in the same server. A measurement, not a test.
# With WORK_MS each frame works that long first: a frame late for the blank waits for the next.
#   bench/vsync_pacing.sh BUILD_DIR [FRAMES] [WORK_MS]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
frames="${2:-600}"
work="${3:-0}"
program="$build/bench/vsync_pacing"
[ -x "$program" ] || { echo "vsync_pacing: $program not found; build it first" >&2; exit 1; }

bash "$root/tests/e2e/with_xvfb.sh" bash -c '
  echo "== the vertical blank of the Present extension"
  SDL_VIDEODRIVER=x11 timeout 120 "$1" "$2" "$3"
  echo "== the timed wait"
  VORN_NO_PRESENT=1 SDL_VIDEODRIVER=x11 timeout 120 "$1" "$2" "$3"
' _ "$program" "$frames" "$work"
