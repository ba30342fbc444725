# Shared steps of the end-to-end tests, sourced under a virtual X server from the repository root with
# the test's arguments: the program and picture_check. Every wait is bounded and fails the test
# on timeout. map and chips name the files the expected pictures are computed from.
GAME="$1" CHECK="$2"
source "$(dirname "${BASH_SOURCE[0]}")/wait_window.sh"
map=data/map01.mpd chips=data/map01.bmp

fail() {
  echo "FAIL: $*" >&2
  [ -n "${game_pid:-}" ] && kill -KILL "$game_pid" 2>/dev/null
  exit 1
}

# Starts the game in folder $1 (it reads data/ from there) and waits for its window.
start_game() {
  (cd "$1" && SDL_VIDEODRIVER=x11 exec "$GAME") &
  game_pid=$!
  wait_window "GAME TEST" "$game_pid"
  game_id="$window_id"
}

# The game's window as an 8-bit binary PPM in $1.
shot() { import -window "$game_id" -depth 8 "$1" 2>/dev/null; }

# Succeeds when the window shows the view at ($1, $2) for map $map and chip sheet $chips.
shows_view() {
  shot "$work/shot.ppm" && "$CHECK" "$work/shot.ppm" "$map" "$chips" "$1" "$2" 2>"$work/check.txt"
}

# Succeeds when the window shows the view at ($1, $2), every pixel a 2 x 2 block.
shows_view_doubled() {
  shot "$work/shot2.ppm" || return 1
  convert "$work/shot2.ppm" -sample 50% "$work/shot.ppm" || return 1
  convert "$work/shot.ppm" -sample 200% "$work/again.ppm" || return 1
  [ "$(compare -metric AE "$work/shot2.ppm" "$work/again.ppm" null: 2>&1)" = 0 ] || {
    echo "the picture is not made of 2 x 2 blocks" >"$work/check.txt"
    return 1
  }
  "$CHECK" "$work/shot.ppm" "$map" "$chips" "$1" "$2" 2>"$work/check.txt"
}

# Waits up to $3 seconds for the view at ($1, $2).
wait_view() {
  local end=$((SECONDS + $3))
  while [ "$SECONDS" -le "$end" ]; do
    shows_view "$1" "$2" && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    sleep 0.05
  done
  cat "$work/check.txt" >&2
  fail "the window did not show the view at ($1, $2) within $3 s"
}

# Starts the game on the sample data and waits for the view at its starting place.
start_game_on_sample_data() {
  start_game .
  wait_view 80 0 15
}

# Ends the game with SIGTERM; it must exit with 143 (128 + SIGTERM) after its orderly end.
end_game() {
  kill -TERM "$game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 143 ] || fail "exit code $status after SIGTERM, not 143"
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
