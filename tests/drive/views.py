"""What the game's screen shows, read from screenshots, and the moves a
player makes from one screen to the next."""

import time

from PIL import Image

import drive
import layout
from drive import text_pixels, wait_until


def menu_problem(image):
    """What is missing from the menu in a screenshot; None when it shows."""
    for box, least in layout.MENU_TEXT:
        found = text_pixels(image, box)
        if found < least:
            return "menu text box %s has %d text pixels (< %d)" % (box, found, least)
    for box in layout.MENU_BARE:
        found = text_pixels(image, box)
        if found > 10:
            return "backdrop box %s has %d text pixels" % (box, found)
    return None


def menu_now(screen):
    """The whole menu shows: title, items and bare backdrop."""
    return menu_problem(screen.shot()) is None


def menu_shown(screen):
    """The menu's "Statistics" item shows, whatever media the backdrop lacks."""
    return text_pixels(screen.shot(), layout.STATISTICS_BOX) >= 600


def menu_gone(screen):
    return text_pixels(screen.shot(), layout.STATISTICS_BOX) < 50


def game_now(screen):
    """A game shows: lives on the side panel, no menu item."""
    image = screen.shot()
    return drive.life_pixels(image) >= 300 and text_pixels(image, layout.STATISTICS_BOX) < 50


def statistics_now(screen):
    return text_pixels(screen.shot(), layout.RECORD_LABEL_BOX) >= 120


def game_over_now(screen):
    return text_pixels(screen.shot(), layout.GAME_OVER_BOX) >= 800


def mode_now(screen, mode):
    return drive.mode_pixels(screen.shot(), mode) >= 60


def lives_gone(screen):
    return drive.life_pixels(screen.shot()) < 5


def moving_now(screen):
    """Two screenshots a moment apart differ in the playfield: something falls."""
    before = screen.shot()
    time.sleep(0.2)
    return drive.differing_pixels(before, screen.shot(), layout.PLAYFIELD_BOX) > 20


def drops_seen(screen):
    return bool(drive.drop_bands(screen.shot()))


def wait_for_menu(screen, seconds=5, what="no menu"):
    screen.park()
    assert wait_until(seconds, menu_now, screen), "%s: %s" % (what, menu_problem(screen.last_shot))


def choose_mode(screen, mode, seconds=3):
    """From the menu: a click on the mode's drop, which lights up."""
    screen.click(layout.mode_drop(mode))
    screen.park()
    assert wait_until(seconds, mode_now, screen, mode), "mode drop %d not chosen after a click" % mode


def start_mode(screen, mode):
    """From the menu: the mode chosen with its drop, then "Play"."""
    wait_for_menu(screen)
    choose_mode(screen, mode)
    screen.click(layout.PLAY)
    screen.park()
    assert wait_until(5, game_now, screen), "no game after clicking Play"


def play_arcade(screen, seconds):
    """Plays Mixed or Arcade for `seconds`: whenever the lowest drop is in
    another lane, the bucket jumps there."""
    until = time.monotonic() + seconds
    lane = 2
    while time.monotonic() < until:
        want = drive.next_lane(screen.shot())
        if want and want != lane:
            screen.tap(layout.LANE_KEYS[want])
            lane = want
        time.sleep(0.01)


# ---- letterboxed windows, the keyboard's highlight, the bucket, GAME OVER's lines ----

def follow_window(screen, game):
    """Finds the game's window again and points the screenshots at its scene
    (screen.scene). The window's box, None if there is no window."""
    window = game.window_box()
    if window:
        screen.scene = layout.letterbox(window)
    return window


def black_bars_problem(screen, window):
    """What is not black in the bars around the scene; None when they are."""
    for box in layout.bars(window, screen.scene):
        lit = drive.count(screen.shot(box), (0, 0, box[2], box[3]), lambda r, g, b: r or g or b)
        if lit:
            return "%d pixels not black in the bar %s" % (lit, box)
    return None


def is_cyan(r, g, b):
    """The hover colour of a menu item."""
    return r < 120 and g > 178 and b > 178


def lit_items(image):
    """The menu items shown in the hover colour, by number (0 "Play" to 3 "Exit")."""
    return [i for i, box in enumerate(layout.ITEM_BOXES) if drive.count(image, box, is_cyan) >= 80]


def lives_shown(image):
    """How many life drops the side panel shows."""
    return sum(1 for box in layout.LIFE_BOXES if drive.count(image, box, drive.is_drop_blue) >= 60)


def is_bucket_red(r, g, b):
    return r > 60 and r > 1.5 * g and r > 1.5 * b


def bucket_x(image):
    """The middle of the bucket: the middle of the longest red run in each row
    of its body (a passing dung drop is shorter), the median of the rows.
    None when no bucket shows."""
    middles = []
    for y in range(*layout.BUCKET_ROWS):
        row = [is_bucket_red(*image.getpixel((x, y))) for x in range(layout.PLAYFIELD_BOX[2])] + [False]
        best, start = (0, 0), None
        for x, red in enumerate(row):
            if red and start is None:
                start = x
            elif not red and start is not None:
                best = max(best, (x - start, (start + x - 1) / 2))
                start = None
        if best[0] >= 30:
            middles.append(best[1])
    if len(middles) < (layout.BUCKET_ROWS[1] - layout.BUCKET_ROWS[0]) // 2:
        return None
    return sorted(middles)[len(middles) // 2]


def is_record_yellow(r, g, b):
    """The colour of "NEW RECORD!", (255, 215, 64), and its edges."""
    return r > 190 and 140 < g < 235 and b < 120 and r - b > 110


def game_over_lines(image):
    """Text pixels of "GAME OVER!" and "release Esc to return", and yellow
    pixels of "NEW RECORD!", read from the screenshot turned upright."""
    upright = image.rotate(layout.GAME_OVER_SLANT, center=layout.GAME_OVER_CORNER, resample=Image.NEAREST)
    return {"GAME OVER!": text_pixels(upright, layout.UPRIGHT_GAME_OVER_BOX),
            "release Esc to return": text_pixels(upright, layout.UPRIGHT_HINT_BOX),
            "NEW RECORD!": drive.count(upright, layout.UPRIGHT_NEW_RECORD_BOX, is_record_yellow)}
