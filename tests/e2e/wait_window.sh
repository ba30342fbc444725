# Sourced by the end-to-end scripts, which define fail(). wait_window NAME PID sets window_id
# to the first window named NAME, waiting at most 10 s; it fails when the process PID ends
# first or no such window appears.
wait_window() {
  window_id=""
  for _ in $(seq 1 100); do
    window_id="$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)"
    [ -n "$window_id" ] && return 0
    kill -0 "$2" 2>/dev/null || fail "the program ended before showing its window $1"
    sleep 0.1
  done
  fail "no window named $1"
}
