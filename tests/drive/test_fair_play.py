"""Fair play with the real program: a stalled process, a window that loses
the focus, the pause key and clicks of every speed."""

import os
import signal
import time

import pytest

import drive
import layout
import views
from drive import read_exact, wait_until
from helpers import best_table_full, expect_results_from_nothing, last_score


def still_for(screen, seconds):
    """Nothing in the playfield changes for `seconds`."""
    before = screen.shot()
    time.sleep(seconds)
    return drive.differing_pixels(before, screen.shot(), layout.PLAYFIELD_BOX)


def lowest_drop(image):
    bands = drive.drop_bands(image)
    return max(row for _, row in bands) if bands else None


def a_drop_high_up(screen):
    row = lowest_drop(screen.shot())
    return row is not None and row < 150


def leave_game_and_quit(screen, game):
    screen.release_input()
    screen.press("Escape")  # released: back to the menu
    views.wait_for_menu(screen, what="no menu after releasing Escape")
    screen.press("Escape")
    assert game.wait_exit(5) == 0, "no clean exit from the menu"


STALL = 6


def test_a_stall_costs_at_most_a_tenth_of_a_second(screen, scratch, launch, note):
    """The process stopped for STALL seconds in an Arcade game: the game's
    own clock (its history line's whole seconds) counts at most a tenth of
    a second of it, and no drop is missed over it."""
    best_table_full(scratch / "data", 3)
    game = launch(scratch)
    began = time.monotonic()
    views.start_mode(screen, 3)  # Arcade: one miss is a life
    assert wait_until(15, a_drop_high_up, screen), "no drop near the top of the playfield in 15 s"
    lives = views.lives_shown(screen.shot())
    os.kill(game.pid, signal.SIGSTOP)
    try:
        time.sleep(STALL)
    finally:
        os.kill(game.pid, signal.SIGCONT)
    stalled = screen.shot()
    assert wait_until(10, lambda: drive.differing_pixels(stalled, screen.shot(), layout.PLAYFIELD_BOX) > 0), \
        "no new frame in 10 s after the stall"
    assert views.lives_shown(screen.last_shot) == lives, "a life was lost over the stall"
    assert game.running()
    screen.release_input()
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after releasing Escape")
    played = time.monotonic() - began
    # Everything from before the game began to after it was left, the stall
    # counted as a tenth of a second at most: whatever else took long.
    seconds = int(read_exact(scratch / "data" / "history.dat").split()[3])
    assert seconds <= played - STALL + 0.1, "the game counted %d s of %.1f s that held a %d s stall" % (
        seconds, played, STALL)
    screen.press("Escape")
    assert game.wait_exit(5) == 0, "no clean exit from the menu"
    note("%d s SIGSTOP in Arcade: the game counted %d s of %.1f s, no life lost" % (STALL, seconds, played))


PAUSES = {
    "P": lambda screen, scratch: screen.press("p") or None,
    "Pause": lambda screen, scratch: screen.press("Pause") or None,
    "focus lost": lambda screen, scratch: screen.focus_elsewhere(),
}


@pytest.mark.parametrize("how", PAUSES, ids=list(PAUSES))
def test_a_paused_game_stands_still_until_p(screen, scratch, launch, note, how):
    best_table_full(scratch / "data", 2)
    game = launch(scratch)
    views.start_mode(screen, 2)
    assert wait_until(10, views.drops_seen, screen), "no drop falls"
    other = PAUSES[how](screen, scratch)
    try:
        assert wait_until(3, views.paused_now, screen), "no PAUSED after %s" % how
        moved = still_for(screen, 1.5)
        assert moved == 0, "%d playfield pixels changed while paused" % moved
        if other:
            # Back in the game's window, it still waits for the player.
            screen.xdotool("windowfocus", game.window, check=False)
            time.sleep(0.5)
            assert views.paused_now(screen), "resumed by itself when the focus came back"
            assert still_for(screen, 1) == 0, "moved after the focus came back"
    finally:
        if other:
            other.terminate()
            other.wait()
    screen.press("p")
    assert wait_until(3, views.moving_now, screen), "P did not resume"
    assert not views.paused_now(screen)
    # Paused again, Escape's release still leaves and the game is counted.
    screen.press("p")
    assert wait_until(3, views.paused_now, screen)
    leave_game_and_quit(screen, game)
    score = last_score(scratch / "data", 2)
    expect_results_from_nothing(scratch / "data", 2, score)
    note("paused by %s: PAUSED shown, nothing moved, P resumed; score %d" % (how, score))


def test_a_key_released_in_another_window_does_not_stick(screen, scratch, launch, note):
    """Right held in a Realistic game, the focus taken by another window and
    Right let go there: back in the game, P resumes with the bucket still."""
    game = launch(scratch)
    views.start_mode(screen, 1)
    screen.hold("Right")
    time.sleep(0.3)
    other = screen.focus_elsewhere()
    try:
        assert wait_until(3, views.paused_now, screen), "no PAUSED when the focus went"
        screen.release("Right")
        time.sleep(0.2)
        screen.xdotool("windowfocus", game.window, check=False)
        time.sleep(0.3)
    finally:
        other.terminate()
        other.wait()
    screen.press("p")
    assert wait_until(3, lambda: not views.paused_now(screen)), "P did not resume"
    resumed_at = views.bucket_x(screen.shot())
    time.sleep(0.5)
    later = views.bucket_x(screen.shot())
    assert resumed_at is not None and later is not None, "no bucket seen"
    assert abs(later - resumed_at) < 2, "the bucket glided from x %s to %s with no key held" % (resumed_at, later)
    # Held through a pause and a resume, a key acts again only when pressed anew.
    screen.hold("Left")
    time.sleep(0.3)
    screen.press("p")
    screen.press("p")
    held_at = views.bucket_x(screen.shot())
    time.sleep(0.5)
    still = views.bucket_x(screen.shot())
    screen.release("Left")
    assert held_at is not None and still is not None, "no bucket seen"
    assert abs(still - held_at) < 2, "a key held through the pause moved the bucket from x %s to %s" % (
        held_at, still)
    leave_game_and_quit(screen, game)
    note("bucket at x %s after the resume and %s half a second later" % (resumed_at, later))


def test_quick_clicks_count_and_drags_do_not(screen, scratch, launch, note):
    game = launch(scratch)
    views.wait_for_menu(screen)
    # Press and release in the same moment, as touchpads tap.
    for mode in (2, 3, 1, 3, 2, 1, 2, 3, 1, 2):
        screen.quick_click(layout.mode_drop(mode))
        screen.park()
        assert wait_until(2, views.mode_now, screen, mode), "a quick click did not choose mode %d" % mode
    # Onto "Statistics" and a click at once, with no rest.
    for _ in range(3):
        screen.xdotool("mousemove", *layout.STATISTICS, "click", 1)
        assert wait_until(2, views.statistics_now, screen), "moving onto Statistics and clicking at once"
        screen.xdotool("mousemove", *layout.NOWHERE, "click", 1)
        screen.park()
        views.wait_for_menu(screen, seconds=3, what="a quick click did not close the statistics")
    # Pressed on empty space, dragged across the items: nothing starts.
    screen.move(layout.NOWHERE)
    time.sleep(0.15)
    screen.xdotool("mousedown", 1)
    for point in (layout.EXIT, layout.STATISTICS, layout.PLAY, layout.mode_drop(3)):
        screen.move(point)
        time.sleep(0.1)
    screen.xdotool("mouseup", 1)
    screen.park()
    time.sleep(0.5)
    assert views.menu_now(screen), "a drag over the items started something"
    assert views.mode_now(screen, 2), "a drag over a mode drop chose it"
    assert game.running()
    screen.press("Escape")
    assert game.wait_exit(5) == 0
    note("10 quick clicks on mode drops, 3 instant clicks on Statistics; a drag from empty space did nothing")
