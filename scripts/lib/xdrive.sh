# Shell helpers that drive the real game under an X server (Xvfb) with real
# input, for scripts/bench and tests/package/run (the tests live in the
# pytest harness tests/drive/). Expects DISPLAY to be set and xdotool and
# ImageMagick to be installed.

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

# A left click at (x, y) of the 400 x 600 layout (the window sits at 0,0).
# The pointer comes to rest first and the button is held for a moment, as a
# player's hand would: the menu looks at the live state of the button.
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
  sleep 0.15
}

# Key press and release (xdotool key names: Escape, Left, Right, Down, a, ...).
press() {
  xdotool keydown "$1"
  sleep 0.06
  xdotool keyup "$1"
  sleep 0.06
}

# Saves the window's 400 x 600 pixels to $1.
shot() {
  import -window root -crop 400x600+0+0 +repage "$1"
}

# How many bright blue pixels the life drops on the side panel show in a
# screenshot: a few hundred per drop, none once the lives are gone.
life_pixels() {
  convert "$1" -crop 60x22+335+12 +repage -fx 'b>0.6&&r<0.45' -format '%[fx:int(mean*1320)]' info:
}
