# Reading the falling drops off the screen, and a player for Mixed and Arcade
# that jumps to the lane of the drop nearest the bucket. Needs DISPLAY,
# xdotool and ImageMagick.

# The playfield between the pipe and the bucket, and in it the three 16-pixel
# columns under the drip points where drops fall. Drops, dung and splash
# particles are the only strongly coloured things there. A drop (16 x 20)
# fills ten or more pixels of its column in six or more rows in a row; the
# particles of a splash, half a drop's size and flying apart, do not.
# Prints "lane row" for each row of a drop from its sixth full row down, from
# the screen, or from the screenshot $1 when one is given.
drop_bands() {
  local source=${1:-}
  if [ -z "$source" ]; then
    import -window root -crop 325x445+0+50 +repage miff:- 2>/dev/null | drop_bands_of miff:-
  else
    convert "$source" -crop 325x445+0+50 +repage miff:- | drop_bands_of miff:-
  fi
}

drop_bands_of() {
  convert "$1" \( -clone 0 -crop 16x445+50+0 +repage \) \( -clone 0 -crop 16x445+155+0 +repage \) \
    \( -clone 0 -crop 16x445+265+0 +repage \) -delete 0 \
    -colorspace HCL -channel G -separate +channel -threshold 25% -scale 1x445! +append -depth 8 txt:- 2>/dev/null |
    awk -F'[,:() ]+' 'NR > 1 {
      run[$1] = $3 * 16 / 255 >= 9.5 ? run[$1] + 1 : 0
      if (run[$1] >= 6) print $1 + 1, $2
    }'
}

# True when some drop is falling in the playfield.
drops_seen() {
  [ -n "$(drop_bands)" ]
}

# The lane (1-3) of the drop nearest the bucket, or nothing.
next_lane() {
  drop_bands | awk '$2 >= lowest { lowest = $2; lane = $1 } END { if (lane) print lane }'
}

# Plays for $1 seconds: whenever the lowest drop is in another lane, the
# bucket jumps there (Left, Down, Right).
play_arcade() {
  local until=$((SECONDS + $1)) lane=2 want
  local keys=(x Left Down Right)
  while [ $SECONDS -lt $until ]; do
    want=$(next_lane)
    # ARCADE_TRACE=FILE keeps a line per look at the screen, to see a miss.
    [ -n "${ARCADE_TRACE:-}" ] && echo "$(date +%s.%N | cut -c7-14) lane=$lane want=$want" >> "$ARCADE_TRACE"
    if [ -n "$want" ] && [ "$want" != "$lane" ]; then
      xdotool keydown "${keys[$want]}" keyup "${keys[$want]}"
      lane=$want
    fi
  done
}
