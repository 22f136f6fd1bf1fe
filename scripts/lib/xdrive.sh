# Shell helpers that drive the real game under an X server (Xvfb) with real
# input: source this file, then start_game, click, press, shot, ...
# Expects DISPLAY to be set and xdotool and ImageMagick to be installed.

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

# Prints the colour of pixel (x, y) of a screenshot as "r g b" (0-255).
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)] %[fx:int(255*p{'"$2"','"$3"'}.g)] %[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# Prints the mean brightness (0-255) of a region WxH+X+Y of a screenshot.
brightness() {
  convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:int(255*mean)]' info:
}

# A scratch working directory with a copy of the game's data/ (no results).
scratch_dir() {
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/drizzlet-e2e-XXXXXX")
  cp -r "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/data" "$dir/data"
  rm -f "$dir"/data/rekord.dat "$dir"/data/statistics.dat "$dir"/data/.*.dat.*
  echo "$dir"
}

# How many bright blue pixels the life drops on the side panel show in a
# screenshot: a few hundred per drop, none once the lives are gone.
life_pixels() {
  convert "$1" -crop 60x22+335+12 +repage -fx 'b>0.6&&r<0.45' -format '%[fx:int(mean*1320)]' info:
}

lives_gone() {
  local probe=${TMPDIR:-/tmp}/drizzlet-probe-$$.png
  shot "$probe"
  local left
  left=$(life_pixels "$probe")
  rm -f "$probe"
  [ "$left" -lt 5 ]
}

# Saves the screen region WxH+X+Y to $1 (for a window that is not 400 x 600).
shot_area() {
  import -window root -crop "$2" +repage "$1"
}

# How many white or cyan pixels (the menu's and overlays' text) the region
# WxH+X+Y of a screenshot holds; the dark backdrop has none.
text_pixels() {
  convert "$1" -crop "$2" +repage -fx 'g>0.7&&b>0.7' -format '%[fx:int(mean*w*h+0.5)]' info:
}

# How many pixels of the region WxH+X+Y differ between two screenshots.
differing_pixels() {
  convert "$1" "$2" -crop "$3" +repage -compose difference -composite \
    -colorspace Gray -threshold 0 -format '%[fx:int(mean*w*h+0.5)]' info:
}

# How many pixels of the region WxH+X+Y differ between two screenshots once
# each is cut down to its white text: what a dim, moving backdrop behind an
# overlay does not change.
differing_text_pixels() {
  convert \( "$1" -crop "$3" +repage -fx 'g>0.7&&b>0.7' \) \( "$2" -crop "$3" +repage -fx 'g>0.7&&b>0.7' \) \
    -compose difference -composite -colorspace Gray -threshold 0 -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Blue pixels of the menu's mode drop $2 (1 Realistic, 2 Mixed, 3 Arcade) in a
# screenshot: over a hundred for the chosen mode, none for the others.
mode_pixels() {
  convert "$1" -crop "16x20+$((112 + 40 * $2))+150" +repage -fx 'b>0.6&&r<0.45' \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Prints the state letter and the parent of process $1 ("R 1234"); fails
# once the process is gone.
process_state() {
  local stat
  read -r stat 2>/dev/null < "/proc/$1/stat" || return 1
  stat=${stat##*) } # after the command's name, which may hold blanks
  echo "${stat%% *} $(echo "$stat" | cut -d' ' -f2)"
}

# True once the game's process has ended (it may not have been reaped yet).
game_ended() {
  local state
  state=$(process_state "$GAME_PID") || return 0
  [[ $state == Z* ]]
}

# Waits at most $1 seconds for the game to end and sets GAME_STATUS to its
# exit status; fails (GAME_STATUS empty) if it is still running. Unlike
# game_status this must not run in a subshell: only the shell that started
# the game can wait for it.
wait_game_exit() {
  GAME_STATUS=
  wait_until "$1" game_ended || return 1
  GAME_STATUS=0
  wait "$GAME_PID" || GAME_STATUS=$?
}

# Bright text pixels on the screen now where the menu's "Statistics" item stands.
statistics_item_pixels() {
  local probe=${TMPDIR:-/tmp}/drizzlet-probe-$$.png
  shot "$probe"
  text_pixels "$probe" 190x50+106+318
  rm -f "$probe"
}

# True while the menu shows: its "Statistics" item is on the screen (white or
# cyan text), whatever media the backdrop is missing.
menu_shown() {
  [ "$(statistics_item_pixels)" -ge 600 ]
}

# True once the menu's items are gone from the screen (a game shows).
menu_gone() {
  [ "$(statistics_item_pixels)" -lt 50 ]
}

# Resident memory of process $1 in KiB (VmRSS of /proc/$1/status).
resident_kib() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null
}
