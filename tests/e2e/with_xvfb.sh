#!/usr/bin/env bash
# Runs a command under a virtual X server of its own and ends the server afterwards:
#   with_xvfb.sh COMMAND [ARGS...]
# The server picks a free display number itself and writes it to a file (-displayfd), so runs
# started side by side never race for a number. It admits only clients holding a cookie from a
# private authority file. The command's exit status is returned; the server is ended whatever
# happens, also when the run is interrupted. WITH_XVFB_SCREEN sets the screen (1280x1024x24).
set -uo pipefail

dir="$(mktemp -d)"
server_pid="" command_pid=""
cleanup() {
  [ -n "$command_pid" ] && kill -TERM "$command_pid" 2>/dev/null
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null
    # Bounded: a server that does not go within 2 s is killed.
    for _ in $(seq 1 20); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
# The server loads every cookie of its file whatever display it is listed for.
: >"$dir/server-auth" && : >"$dir/auth" && xauth -q -f "$dir/server-auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" || exit 1

# -noreset: by default the server resets whenever its last client leaves, and a client that
# connects during the reset (the program just after a first xdotool search) is refused.
Xvfb -displayfd 3 -auth "$dir/server-auth" -nolisten tcp -noreset -screen 0 "${WITH_XVFB_SCREEN:-1280x1024x24}" \
  3>"$dir/display" >"$dir/server.log" 2>&1 &
server_pid=$!

display=""
for _ in $(seq 1 200); do
  # The number is written, with a newline, once the server accepts connections.
  if [ "$(wc -l <"$dir/display")" -ge 1 ]; then
    display="$(head -n 1 "$dir/display")"
    break
  fi
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$display" ]; then
  echo "with_xvfb: the virtual X server did not start within 10 s" >&2
  cat "$dir/server.log" >&2
  exit 1
fi

xauth -q -f "$dir/auth" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie" || exit 1
# In the background, so that a signal to this script is handled at once.
DISPLAY=":$display" XAUTHORITY="$dir/auth" "$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
