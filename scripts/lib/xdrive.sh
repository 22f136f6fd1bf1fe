# shellcheck shell=bash
# Shell helpers that start the real game under an X server (Xvfb), for
# tests/package/run (the other suites live in the pytest harness
# tests/drive/). Expects DISPLAY to be set and xdotool to be installed.

# The game's binary; scripts may override it before sourcing.
: "${DRIZZLET_BIN:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/drizzlet}"

# Polls a command until it succeeds, for at most $1 seconds.
wait_until() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}

game_window() {
  xdotool search --name '^Drizzlet$' 2>/dev/null | head -n 1
}

has_window() {
  [ -n "$(game_window)" ]
}

# Starts the game in the working directory $1 (it holds data/), puts its
# window at the screen's top-left corner and waits until it shows.
# Sets GAME_PID and GAME_WINDOW.
start_game() {
  (cd "$1" && exec "$DRIZZLET_BIN" >"$1/stdout.txt" 2>"$1/stderr.txt") &
  GAME_PID=$!
  wait_until 10 has_window || return 1
  GAME_WINDOW=$(game_window)
  xdotool windowmove "$GAME_WINDOW" 0 0
  xdotool windowfocus "$GAME_WINDOW" 2>/dev/null || true
  sleep 0.3
}

# Waits for the game to end and prints its exit status.
game_status() {
  local status=0
  wait "$GAME_PID" || status=$?
  echo "$status"
}
