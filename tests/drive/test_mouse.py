"""The mouse as a paddle and a first game that teaches itself, on the real
program: the pointer moved with xdotool, the bucket and the hint read back
from screenshots."""

import time

import pytest

import drive
import layout
import views
from drive import wait_until
from helpers import expect_exit, tune

# The board's edges, level with the middle of the playfield; the walls the
# bucket's middle glides between.
BOARD_LEFT, BOARD_RIGHT = (0, 400), (layout.PANEL_X - 1, 400)
LEFT_WALL, RIGHT_WALL = layout.PLAYFIELD["glideMinX"], layout.PLAYFIELD["glideMaxX"]
# Where the first games' hint stands, left of the side panel (PlayHint's band).
HINT_BOX = (0, int(layout.HINT["bandTop"]), layout.PANEL_X, int(layout.HINT["bandHeight"]))


def hint_pixels(image):
    return drive.text_pixels(image, HINT_BOX)


@pytest.fixture
def quiet(scratch):
    """A game of few drops, so that none passes the bucket's rows while they
    are read: the first after 4 s, the next 4 s later."""
    tune(scratch / "data", startSpawnInterval=4, minSpawnInterval=4, sound=0)
    return scratch


def test_realistic_pointer_at_each_edge_brings_the_bucket_to_that_wall(screen, quiet, launch, note):
    game = launch(quiet)
    views.start_mode(screen, 1)
    assert views.bucket_near(screen, layout.BUCKET_START_X), "bucket at %s before the pointer came" % views.bucket_x(
        screen.last_shot)
    for edge, wall, name in [(BOARD_LEFT, LEFT_WALL, "left"), (BOARD_RIGHT, RIGHT_WALL, "right")]:
        moved = time.monotonic()
        screen.move(screen.at(edge))
        assert wait_until(10, views.bucket_near, screen, wall), "pointer at the board's %s edge: bucket at %s, not %s" % (
            name, views.bucket_x(screen.last_shot), wall)
        took = time.monotonic() - moved
        # There it stays, upright and still, while the pointer rests.
        views.game_seconds_pass(screen, 1)
        assert views.bucket_near(screen, wall, slack=1), "the bucket left the %s wall for %s" % (
            name, views.bucket_x(screen.last_shot))
        note("%s wall reached %.2f s after the pointer moved" % (name, took))
    # Over the side panel the pointer lets go: the bucket stops where it is.
    screen.move(screen.at((layout.PANEL_X - 60, 400)))
    screen.move(screen.at(layout.PARK))
    views.game_seconds_pass(screen, 1)
    stopped = views.bucket_x(screen.shot())
    views.game_seconds_pass(screen, 1)
    assert views.bucket_x(screen.shot()) == stopped, "the bucket went on with the pointer over the panel"
    assert stopped is not None and stopped >= layout.PANEL_X - 60 - 1, "bucket at %s" % stopped
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after Escape")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")


def test_mixed_pointer_takes_the_lane_and_a_key_takes_it_back(screen, quiet, launch, note):
    game = launch(quiet)
    views.start_mode(screen, 2)
    right_lane = (layout.BUCKET_LANE_X[3], 300)
    screen.move(screen.at(right_lane))
    assert wait_until(5, views.bucket_near, screen, layout.BUCKET_LANE_X[3]), "pointer over the right lane: bucket at %s" % (
        views.bucket_x(screen.last_shot),)
    # Left moves the bucket though the pointer rests over the right lane.
    screen.press("Left")
    assert wait_until(5, views.bucket_near, screen, layout.BUCKET_LANE_X[1]), "Left with the pointer resting: bucket at %s" % (
        views.bucket_x(screen.last_shot),)
    views.game_seconds_pass(screen, 1)
    assert views.bucket_near(screen, layout.BUCKET_LANE_X[1], slack=1), "the resting pointer took the bucket back"
    # Moving it again, even within the same lane, gives it back to the mouse.
    screen.move(screen.at((right_lane[0] + 10, 300)))
    assert wait_until(5, views.bucket_near, screen, layout.BUCKET_LANE_X[3]), "the pointer moved again: bucket at %s" % (
        views.bucket_x(screen.last_shot),)
    # A click does nothing.
    screen.xdotool("click", 1)
    screen.move(screen.at((layout.BUCKET_LANE_X[2], 300)))
    assert wait_until(5, views.bucket_near, screen, layout.BUCKET_LANE_X[2]), "over the middle lane: bucket at %s" % (
        views.bucket_x(screen.last_shot),)
    assert game.running() and views.game_now(screen), "a click in the game did more than nothing"
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after Escape")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    note("right lane at the pointer, Left took the bucket back, the pointer moved gave it to the mouse again")


@pytest.mark.parametrize("mode", [1, 2])
def test_with_mouse_off_the_pointer_moves_nothing(screen, quiet, launch, mode):
    (quiet / "data" / "settings.txt").write_text("mouse = 0\n")
    game = launch(quiet)
    views.start_mode(screen, mode)
    for point in [BOARD_LEFT, (layout.BUCKET_LANE_X[3], 300), BOARD_RIGHT]:
        screen.move(screen.at(point))
        views.game_seconds_pass(screen, 1)
        assert views.bucket_near(screen, layout.BUCKET_START_X, slack=1), "pointer at %s moved the bucket to %s" % (
            point, views.bucket_x(screen.last_shot))
    # The keys still move it: Mixed's Right takes the right lane, Realistic's
    # held moves it right.
    if mode == 2:
        screen.press("Right")
        assert wait_until(5, views.bucket_near, screen, layout.BUCKET_LANE_X[3]), "Right moved the bucket to %s" % (
            views.bucket_x(screen.last_shot))
    else:
        screen.hold("Right")
        moved = wait_until(5, lambda: (views.bucket_x(screen.shot()) or 0) > layout.BUCKET_START_X + 20)
        screen.release("Right")
        assert moved, "Right held 5 s left the bucket at %s" % views.bucket_x(screen.last_shot)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after Escape")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")


def test_the_first_games_of_a_mode_show_the_hint_and_the_fourth_does_not(screen, quiet, launch, note):
    data = quiet / "data"
    # Three games of Mixed already played, none of Arcade.
    (data / "history.dat").write_text("1765891200 2 4 30\n1765891300 2 -1 12\n1765891400 2 7 61\n")
    game = launch(quiet)

    views.start_mode(screen, 3)
    assert wait_until(3, lambda: hint_pixels(screen.shot()) >= 400), "no hint in the first game of Arcade: %d" % (
        hint_pixels(screen.last_shot))
    shown = hint_pixels(screen.last_shot)
    # It fades away within seconds of the game's own time.
    assert wait_until(10, lambda: hint_pixels(screen.shot()) < 40), "the hint still shows: %d" % (
        hint_pixels(screen.last_shot))
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after leaving Arcade")

    views.start_mode(screen, 2)
    # From its first picture to its second second, no hint.
    seen = [0]

    def ticked_looking(before):
        ticked = views.time_ticked(screen, before)
        seen.append(hint_pixels(screen.last_shot))
        return ticked

    for second in (1, 2):
        assert wait_until(5, ticked_looking, screen.shot()), "the play time stood still in second %d" % second
    most = max(seen)
    assert most < 40, "the fourth game of Mixed shows %d text pixels where the hint would be" % most
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after leaving Mixed")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    lines = drive.read_exact(data / "history.dat").splitlines()
    assert len(lines) == 5 and lines[3].split()[1] == "3" and lines[4].split()[1] == "2", lines
    note("hint of %d text pixels in the first Arcade game, at most %d in the fourth Mixed one" % (shown, most))


def test_in_a_letterboxed_window_the_pointer_steers_where_the_scene_shows(screen, quiet, launch, note):
    game = launch(quiet)
    views.wait_for_menu(screen)
    screen.xdotool("windowsize", game.window, 1000, 600)
    assert wait_until(5, lambda: (game.window_box() or (0, 0, 0, 0))[2:] == (1000, 600)), "the window did not grow"
    window = views.follow_window(screen, game)
    views.wait_for_menu(screen, what="no menu in the wide window")
    screen.press("Down")  # "Play" lit
    screen.press("Right")
    assert wait_until(3, views.mode_now, screen, 2), "Right did not choose Mixed"
    screen.press("Return")
    screen.park()
    assert wait_until(5, views.game_now, screen), "no game after Enter"
    screen.move(screen.at((layout.BUCKET_LANE_X[1], 300)))
    assert wait_until(5, views.bucket_near, screen, layout.BUCKET_LANE_X[1]), "pointer over the left lane: bucket at %s" % (
        views.bucket_x(screen.last_shot),)
    # In the black bar left of the scene, where the right lane would be if
    # the scene stood unshifted at the window's corner: nothing changes.
    bar_point = (layout.BUCKET_LANE_X[3], 300)
    assert bar_point[0] < screen.scene[0], "scene at %s" % (screen.scene,)
    screen.move(bar_point)
    views.game_seconds_pass(screen, 1)
    assert views.bucket_near(screen, layout.BUCKET_LANE_X[1], slack=1), "a pointer in the bar moved the bucket to %s" % (
        views.bucket_x(screen.last_shot),)
    screen.move(screen.at((layout.BUCKET_LANE_X[3], 300)))
    assert wait_until(5, views.bucket_near, screen, layout.BUCKET_LANE_X[3]), "pointer over the right lane: bucket at %s" % (
        views.bucket_x(screen.last_shot),)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after Escape")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    note("window %s, scene %s: the lanes under the pointer where the scene shows, none from the bar" % (
        window, screen.scene))
