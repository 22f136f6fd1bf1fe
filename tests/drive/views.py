"""What the game's screen shows, read from screenshots, and the moves a
player makes from one screen to the next."""

import time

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
