"""The real program on screens of every size and with the keyboard alone:
a resized window letterboxed, fullscreen and back, the start on a large
screen, the menu walked with keys, and the lines under "GAME OVER!"."""

import re
import time

import pytest

import drive
import layout
import views
from drive import read_exact, wait_until
from helpers import expect_exit, expect_results_from_nothing, last_score, tune


def window_is(game, size):
    box = game.window_box()
    return box is not None and box[2:] == size


def settle(screen, game, size, what):
    """Waits for the window, found by its title "Drizzlet", to take a size,
    then follows its scene."""
    assert wait_until(5, window_is, game, size), "%s: the window is %s, not %dx%d" % (
        what, game.window_box(), *size)
    return views.follow_window(screen, game)


# ---- a resized window -----------------------------------------------------------

# The window resized, and clicks in its bars that would hit something if the
# scene were stretched over the window or drawn unshifted at its top-left
# corner: each must leave the menu as it is.
RESIZES = [
    pytest.param((1000, 600), [((200, 495), "Exit unshifted"), ((285, 335), "Statistics stretched"),
                               ((715, 335), "Statistics stretched")], id="1000x600"),
    pytest.param((400, 1000), [((200, 825), "Exit stretched"), ((200, 160), "the Mixed drop unshifted")],
                 id="400x1000"),
]


@pytest.mark.parametrize("size, bar_clicks", RESIZES)
def test_resized_window_is_letterboxed(screen, scratch, launch, note, size, bar_clicks):
    game = launch(scratch)
    views.wait_for_menu(screen)
    screen.xdotool("windowsize", game.window, *size)
    window = settle(screen, game, size, "resized")
    assert screen.scene[2:] == (layout.WIDTH, layout.HEIGHT), "scene %s in a %s window" % (screen.scene, window)
    # The menu at its own size in the middle, nothing but black around it.
    views.wait_for_menu(screen, what="no unstretched menu at %s" % (screen.scene,))
    assert views.black_bars_problem(screen, window) is None, views.black_bars_problem(screen, window)

    for point, what in bar_clicks:
        screen.click(point)
        screen.park()
        time.sleep(0.4)
        assert game.running(), "a click in a bar at %s (%s) quit the game" % (point, what)
        assert not views.statistics_now(screen), "a click in a bar at %s (%s) opened the statistics" % (point, what)
        assert views.mode_now(screen, 1) and not views.mode_now(screen, 2), \
            "a click in a bar at %s (%s) chose another mode" % (point, what)
        assert views.menu_now(screen), "the menu changed after a click in a bar at %s (%s)" % (point, what)

    # Where an item shows, a click acts on it.
    screen.click(screen.at(layout.STATISTICS))
    screen.park()
    assert wait_until(3, views.statistics_now, screen), "no statistics after a click on Statistics at %s" % (
        screen.at(layout.STATISTICS),)
    screen.click(screen.at(layout.NOWHERE))
    views.wait_for_menu(screen, what="statistics did not close")

    # A game letterboxed the same way.
    screen.click(screen.at(layout.mode_drop(2)))
    screen.park()
    assert wait_until(3, views.mode_now, screen, 2), "Mixed not chosen by a click on its drop"
    screen.click(screen.at(layout.PLAY))
    screen.park()
    assert wait_until(5, views.game_now, screen), "no game after a click on Play at %s" % (screen.at(layout.PLAY),)
    assert wait_until(5, views.drops_seen, screen), "no drops fall in their lanes"
    image = screen.shot()
    assert views.lives_shown(image) == 3, "%d life drops on the panel" % views.lives_shown(image)
    bucket = views.bucket_x(image)
    assert bucket is not None and abs(bucket - layout.BUCKET_START_X) <= 4, "bucket at x %s" % bucket
    assert views.black_bars_problem(screen, window) is None, "in a game: " + views.black_bars_problem(screen, window)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after Escape")
    screen.click(screen.at(layout.EXIT))
    expect_exit(game, "a click on Exit at %s" % (screen.at(layout.EXIT),))
    note("scene at %s, bars black, %d bar clicks did nothing, Statistics and Exit acted, a Mixed game "
         "letterboxed" % (screen.scene, len(bar_clicks)))


# ---- fullscreen and back --------------------------------------------------------

def kept_problem(image, lives):
    """What shows that a game was not kept as it was, with `lives` left; None."""
    if drive.text_pixels(image, layout.PAUSED_BOX) >= 50:  # even a part of it
        return "the game paused"
    if views.game_over_lines(image)["GAME OVER!"] >= 100:
        return "GAME OVER! shows"
    if views.lives_shown(image) != lives:
        return "%d life drops, not %d (3 would be a new game)" % (views.lives_shown(image), lives)
    return None


SWITCHES = [
    pytest.param("F11", "F11", id="F11"),
    pytest.param("alt+Return", "alt+Return", id="Alt+Enter"),
]


@pytest.mark.parametrize("there, back", SWITCHES)
def test_fullscreen_and_back_keeps_the_game(screen, x_server, scratch, launch, note, there, back):
    # A drop every 8 s in Arcade, where each miss is a life and every drop
    # falls alike: once a life is gone, the next goes 8 s later at the soonest,
    # far more than two switches take. Each switch is waited for on the
    # window itself (its new size), never timed.
    tune(scratch / "data", startSpawnInterval=8, minSpawnInterval=8, sound=0)
    game = launch(scratch)
    icon = game.icon_size()
    assert icon, "the window has no icon"
    views.start_mode(screen, 3)
    assert wait_until(60, lambda: views.lives_shown(screen.shot()) == 2), "no life lost in 60 s"

    screen.press(there)
    window = settle(screen, game, x_server.size, "after %s" % there)
    assert window[:2] == (0, 0), "the fullscreen window stands at %s" % (window[:2],)
    assert game.icon_size() == icon, "fullscreen: the icon is %s, not %s" % (game.icon_size(), icon)
    assert views.black_bars_problem(screen, window) is None, "fullscreen: " + views.black_bars_problem(screen, window)
    # The new window shows the game from its first frame on, which a busy
    # machine may draw a moment after the window has its size.
    assert wait_until(5, lambda: kept_problem(screen.shot(), 2) is None), "fullscreen: " + kept_problem(
        screen.last_shot, 2)
    fullscreen_scene = screen.scene

    screen.press(back)
    settle(screen, game, (layout.WIDTH, layout.HEIGHT), "after %s again" % back)
    assert game.icon_size() == icon, "windowed again: the icon is %s, not %s" % (game.icon_size(), icon)
    assert wait_until(5, lambda: kept_problem(screen.shot(), 2) is None), "windowed again: " + kept_problem(
        screen.last_shot, 2)
    image = screen.last_shot
    # Still running, not paused: the time goes on and things fall.
    assert wait_until(2.5, lambda: drive.differing_text_pixels(image, screen.shot(), layout.TIME_BOX) > 10), \
        "the play time stands still after the switches"
    # The next drop comes within the 8 s interval.
    assert wait_until(10, views.moving_now, screen), "nothing moves after the switches"

    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after Escape")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    note("%s to %dx%d (scene %s) and %s back: 2 lives kept, time runs" % (
        there, *x_server.size, fullscreen_scene, back))


# ---- the start on a large screen --------------------------------------------------


@pytest.mark.screen(1600, 2600)
def test_large_screen_opens_at_three_times(screen, scratch, launch, note):
    game = launch(scratch)
    assert game.window_size() == (1200, 1800)
    big = layout.scaled(layout.WINDOW, 3)
    views.follow_window(screen, game)
    assert screen.scene == big

    def menu_at_three_times():
        image = screen.shot(big)
        return all(drive.text_pixels(image, layout.scaled(box, 3)) >= 9 * least for box, least in layout.MENU_TEXT)

    screen.park()
    assert wait_until(5, menu_at_three_times), "menu items at 3x: %s" % [
        drive.text_pixels(screen.last_shot, layout.scaled(box, 3)) for box, _ in layout.MENU_TEXT]
    image = screen.last_shot
    for box in layout.MENU_BARE:
        assert drive.text_pixels(image, layout.scaled(box, 3)) <= 90, "text in the bare box %s at 3x" % (box,)

    # The pointer maps through the scale: a mode drop, Statistics, Exit.
    screen.click(screen.at(layout.mode_drop(3)))
    screen.park()
    assert wait_until(3, views.mode_now, screen, 3), "Arcade not chosen by a click at %s" % (
        screen.at(layout.mode_drop(3)),)
    screen.click(screen.at(layout.STATISTICS))
    screen.park()
    assert wait_until(3, views.statistics_now, screen), "no statistics after a click at %s" % (
        screen.at(layout.STATISTICS),)
    screen.press("BackSpace")
    views.wait_for_menu(screen, what="Backspace did not close the statistics")
    screen.click(screen.at(layout.EXIT))
    expect_exit(game, "a click on Exit at %s" % (screen.at(layout.EXIT),))
    note("1600x2600 screen: 1200x1800 window, menu at 3x, clicks at 3x act")


# ---- the keyboard alone ---------------------------------------------------------


def lit(screen, item, after):
    assert wait_until(2, lambda: views.lit_items(screen.shot()) == [item]), "after %s: lit %s, expected %s" % (
        after, [layout.ITEMS[i] for i in views.lit_items(screen.last_shot)], layout.ITEMS[item])


def resting_bucket(screen):
    """Where the bucket stands once two pictures in a row agree on it."""
    seen = [views.bucket_x(screen.shot())]

    def agree():
        seen.append(views.bucket_x(screen.shot()))
        return seen[-1] is not None and seen[-1] == seen[-2]
    return seen[-1] if wait_until(5, agree) else None


def glides(screen):
    """Realistic: the bucket glides while Right is held and stops when it is let go."""
    start = views.bucket_x(screen.shot())
    assert start is not None and abs(start - layout.BUCKET_START_X) <= 4, "bucket at %s at the start" % start
    # Held until the bucket has moved, then let go: it stops where it is.
    screen.hold("Right")
    moved = wait_until(5, lambda: (views.bucket_x(screen.shot()) or start) > start + 5)
    screen.release("Right")
    assert moved, "Right held: the bucket stays at %s" % views.bucket_x(screen.last_shot)
    stopped = resting_bucket(screen)
    assert stopped is not None and start + 5 < stopped, "Right held a moment took the bucket %s -> %s" % (
        start, stopped)
    time.sleep(0.3)
    assert views.bucket_near(screen, stopped, 4), "the bucket went on from %s once Right was let go" % stopped
    # Held the other way: on the way to the left end, a long way from
    # wherever it stopped, it passes through places between.
    seen = []
    screen.hold("Left")
    until = time.monotonic() + 10
    while time.monotonic() < until and not (seen and seen[-1] is not None and seen[-1] <= 40):
        seen.append(views.bucket_x(screen.shot()))
    screen.release("Left")
    between = {x for x in seen if x is not None and 40 < x < stopped - 3}
    assert len(between) >= 2 and seen[-1] <= 40, "Left held: bucket at %s from %s" % (seen, stopped)
    return "glided %s -> %s -> %s" % (start, stopped, seen[-1])


def jumps(screen):
    """Mixed and Arcade: Left, Right and Down put the bucket in their lanes at once."""
    for key, lane in [("Left", 1), ("Right", 3), ("Down", 2)]:
        screen.press(key)
        assert wait_until(5, views.bucket_near, screen, layout.BUCKET_LANE_X[lane], 4), "%s: bucket at %s, not lane %d" % (
            key, views.bucket_x(screen.last_shot), lane)
    return "jumped to lanes 1, 3, 2"


# The modes in the order the keys reach them, and how each moves the bucket.
KEYBOARD_GAMES = [(1, glides), (2, jumps), (3, jumps)]


def test_keyboard_only_from_start_to_exit(screen, scratch, launch, note):
    data = scratch / "data"
    tune(data, startSpawnInterval=30)  # no drop falls in these short games: each scores 0
    (data / "rekord.dat").write_text("1 44 888 ")
    record_file = drive.describe(data / "rekord.dat")
    game = launch(scratch)
    views.wait_for_menu(screen)
    assert views.lit_items(screen.shot()) == [], "an item lit before any key"

    screen.press("Down")
    lit(screen, 0, "the first Down")
    screen.press("Down")
    lit(screen, 1, "Down")
    screen.press("space")
    assert wait_until(3, views.statistics_now, screen), "no statistics after Space on Statistics"
    screen.press("BackSpace")
    views.wait_for_menu(screen, what="Backspace did not close the statistics")
    screen.press("Up")
    lit(screen, 0, "Up")

    seen, records = [], []
    for mode, moves in KEYBOARD_GAMES:
        if mode > 1:
            screen.press("Right")
        assert wait_until(2, views.mode_now, screen, mode), "%s not chosen by Right" % layout.MODES[mode]
        screen.press("Return")
        screen.park()
        assert wait_until(5, views.game_now, screen), "no %s game after Enter on Play" % layout.MODES[mode]
        records.append(drive.text_pixels(screen.shot(), layout.RECORD_BOX))
        seen.append("%s %s" % (layout.MODES[mode], moves(screen)))
        screen.press("Escape")
        views.wait_for_menu(screen, what="no menu after Escape in %s" % layout.MODES[mode])
        lit(screen, 0, "a game of %s" % layout.MODES[mode])
    # Each game showed its own mode's record, 1, 44 and 888: ever more text.
    assert records[0] + 25 < records[1] and records[1] + 25 < records[2], \
        "record text pixels %s: a game showed another mode's record" % records

    screen.press("Right")  # the last mode stays chosen
    time.sleep(0.3)
    assert views.mode_now(screen, 3) and not views.mode_now(screen, 2), "Right went past Arcade"
    for _ in range(3):
        screen.press("a")
    assert wait_until(2, views.mode_now, screen, 1), "A three times did not go back to Realistic"
    for item in (1, 2, 3):
        screen.press("s")
        lit(screen, item, "S")
    # A step below "Exit" the keys light the OPTIONS caption, a step further
    # today's rain's, and stop there.
    screen.press("s")
    assert wait_until(2, lambda: drive.count(screen.shot(), layout.OPTIONS_BOX, views.is_cyan) >= 20), \
        "S below Exit did not light OPTIONS"
    assert views.lit_items(screen.last_shot) == [], "an item still lit with OPTIONS"
    for _ in range(2):
        screen.press("s")
        assert wait_until(2, lambda: drive.count(screen.shot(), layout.TODAY_BOX, views.is_cyan) >= 20), \
            "S below OPTIONS did not light TODAY"
        assert drive.count(screen.last_shot, layout.OPTIONS_BOX, views.is_cyan) < 20, "OPTIONS still lit with TODAY"
    screen.press("w")
    screen.press("w")
    lit(screen, 3, "W")
    screen.press("Return")
    expect_exit(game, "Enter on Exit")

    stats = read_exact(data / "statistics.dat")
    assert stats == "0 0 0 ", "statistics %r after a game of 0 in each mode" % stats
    assert drive.describe(data / "rekord.dat") == record_file, "record file rewritten: %r" % read_exact(
        data / "rekord.dat")
    note("; ".join(seen) + "; record pixels %s; statistics '0 0 0 ', records untouched, exit 0" % records)


# ---- the lines under GAME OVER ----------------------------------------------------

GAME_OVER_RECORDS = [
    pytest.param("0 0 -99 ", True, id="record beaten"),
    pytest.param("0 0 999 ", False, id="record kept"),
]


@pytest.mark.parametrize("record, beaten", GAME_OVER_RECORDS)
def test_game_over_lines(screen, scratch, launch, note, record, beaten):
    data = scratch / "data"
    (data / "rekord.dat").write_text(record)
    record_file = drive.describe(data / "rekord.dat")
    game = launch(scratch)
    views.start_mode(screen, 3)
    views.wait_for_game_over(screen, "idle")
    lines = views.game_over_lines(screen.shot())
    assert lines["GAME OVER!"] >= 1200, lines
    assert lines["release Esc to return"] >= 350, lines
    if beaten:
        assert lines["NEW RECORD!"] >= 700, "no yellow NEW RECORD! though %r was beaten: %s" % (record, lines)
    else:
        assert lines["NEW RECORD!"] <= 20, "NEW RECORD! though %r stands: %s" % (record, lines)

    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after releasing Escape")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    score = last_score(data, 3)
    assert (score > int(record.split()[2])) == beaten, "a score of %d against the record %r" % (score, record)
    expect_results_from_nothing(data, 3, score, record=int(record.split()[2]))
    if not beaten:
        assert drive.describe(data / "rekord.dat") == record_file, "record file rewritten: %r" % read_exact(
            data / "rekord.dat")
    note("lines %s; score %s, record file %r" % (lines, score, read_exact(data / "rekord.dat")))


@pytest.mark.parametrize("key", ["Return", "space"])
def test_game_over_enter_or_space_plays_the_mode_again(screen, scratch, launch, note, key):
    history = scratch / "data" / "history.dat"
    game = launch(scratch)
    views.start_mode(screen, 3)
    views.wait_for_game_over(screen, "idle")
    lines = views.game_over_lines(screen.shot())
    assert lines["summary"] >= 100, "no summary under GAME OVER!: %s" % lines
    assert lines["play again"] >= 300, "no hint to play again under the summary: %s" % lines
    assert not history.exists(), "a game still on show is already in the history"

    screen.press(key)
    assert wait_until(5, views.game_now, screen), "no new game after %s at GAME OVER!" % key
    assert views.lives_shown(screen.last_shot) == 3, "the new game has %d lives" % views.lives_shown(screen.last_shot)
    # An idle bucket may still catch a drop or two: the score may be any.
    assert re.fullmatch(r"\d+ 3 -?\d+ \d+\n", read_exact(history)), "history after the first game: %r" % (
        read_exact(history))
    assert wait_until(5, views.moving_now, screen), "the new game stands still"

    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after releasing Escape in the second game")
    assert views.mode_now(screen, 3), "Arcade is no longer the chosen mode"
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    games = read_exact(history).splitlines()
    assert len(games) == 2 and all(line.split()[1] == "3" for line in games), "history %r" % games
    note("%s at GAME OVER!: lines %s; a new Arcade game; history %r" % (key, lines, games))
