"""The end of a session on the real program: a game in progress ended from
outside (SIGTERM at log-out or shutdown, SIGHUP from a closed terminal,
SIGINT, the X server gone) is stored as if the player had left it, and two
copies of the game in one folder both count. For the single games the pipe
is tuned to drip no drop for minutes, so each scores 0 and is stored as
"0 0 0 " and one history line."""

import os
import re
import signal
import time

import pytest

import drive
import layout
import views
from drive import read_exact, wait_until
from helpers import tune

HISTORY_LINE = r"(\d+) 1 0 (\d+)\n"


def quiet_folder(scratch):
    tune(scratch / "data", startSpawnInterval=600)
    return scratch


def play_seconds(screen, seconds, timeout=30):
    """Waits until the game's own clock on the side panel has counted
    `seconds` whole seconds from the screenshot first taken: the time shown
    changes once a second (once more at the start, so one more change is
    waited for). False when it did not within `timeout` seconds."""
    last = screen.shot()
    changes = 0
    deadline = time.monotonic() + timeout
    while changes <= seconds:
        if time.monotonic() > deadline:
            return False
        now = screen.shot()
        if drive.differing_text_pixels(last, now, layout.TIME_BOX) > 10:
            changes += 1
            last = now
        time.sleep(0.05)
    return True


def stored_game(data, least_seconds):
    """What is wrong with the files of one Realistic game of score 0 played at
    least `least_seconds`; None when the history holds its line and the
    statistics its total."""
    history = data / "history.dat"
    if not history.is_file():
        return "no history.dat"
    lines = re.fullmatch(HISTORY_LINE, read_exact(history))
    if not lines:
        return "history.dat is %r, expected one line of a Realistic game of 0" % read_exact(history)
    if int(lines[2]) < least_seconds:
        return "the game stored lasted %s s, played at least %d" % (lines[2], least_seconds)
    statistics = data / "statistics.dat"
    if not statistics.is_file() or read_exact(statistics) != "0 0 0 ":
        return "statistics.dat is %s" % (repr(read_exact(statistics)) if statistics.is_file() else "absent")
    # Its recording too, whole.
    replays = sorted((data / "replays").glob("*-realistic.replay")) if (data / "replays").is_dir() else []
    if len(replays) != 1 or not replays[0].read_bytes().startswith(b"DRZR"):
        return "the game's replay was not kept: %s" % [path.name for path in replays]
    return None


@pytest.mark.parametrize("ending", [signal.SIGTERM, signal.SIGHUP, signal.SIGINT], ids=lambda s: s.name)
def test_a_signal_stores_the_game_in_progress_and_ends_with_0(ending, screen, scratch, launch, note):
    game = launch(quiet_folder(scratch))
    views.start_mode(screen, 1)
    assert play_seconds(screen, 3), "the game's clock did not count 3 s"
    game.process.send_signal(ending)
    status = game.wait_exit(10)
    assert status == 0, "exit status %s after %s, expected 0" % (drive.status_text(status), ending.name)
    problem = stored_game(scratch / "data", 3)
    assert problem is None, problem
    assert not drive.own_stderr_lines(scratch), "complained on stderr"
    note("%s 3 s into a game: exit 0, history %r" % (ending.name, read_exact(scratch / "data" / "history.dat")))


def test_a_signal_wakes_a_paused_game_and_the_menu(screen, scratch, launch):
    """A paused game sleeps until something happens: the signal is something.
    In the menu a signal ends the program as Exit does."""
    data = quiet_folder(scratch) / "data"
    game = launch(scratch)
    views.start_mode(screen, 1)
    screen.press("p")
    assert wait_until(5, views.paused_now, screen), "no pause"
    game.process.send_signal(signal.SIGTERM)
    assert game.wait_exit(10) == 0, "a paused game did not end with 0 after SIGTERM"
    problem = stored_game(data, 0)
    assert problem is None, problem

    game = launch(scratch)
    views.wait_for_menu(screen)
    game.process.send_signal(signal.SIGTERM)
    assert game.wait_exit(10) == 0, "the menu did not end with 0 after SIGTERM"
    assert len(read_exact(data / "history.dat").splitlines()) == 1, "a game stored from the menu"


def test_a_lost_display_stores_the_game_in_progress_and_ends_with_1(scratch, game_binary, game_env, note):
    """The X server is killed 3 s into a game: the game is stored, one line
    on stderr and in error_log.txt says why, and the status is 1."""
    server = drive.XServer()
    try:
        screen = drive.Screen(server)
        game = drive.Game(screen, quiet_folder(scratch), game_binary, game_env)
        try:
            assert game.show(), "no window titled Drizzlet"
            views.start_mode(screen, 1)
            assert play_seconds(screen, 3), "the game's clock did not count 3 s"
            server.process.kill()
            server.process.wait()
            status = game.wait_exit(10)
        finally:
            game.stop()
    finally:
        if server.process.poll() is None:
            server.stop()
    assert status == 1, "exit status %s after the X server went, expected 1" % drive.status_text(status)
    problem = stored_game(scratch / "data", 3)
    assert problem is None, problem
    said = drive.own_stderr_lines(scratch)
    assert len(said) == 1 and "display" in said[0], "stderr lines of ours: %r" % said
    log = read_exact(scratch / "error_log.txt")
    assert re.fullmatch(drive.LOG_TIME + r" .*display.*\n", log), "error_log.txt is %r" % log
    note("X server killed 3 s into a game: exit 1, %r, history %r" % (
        said[0], read_exact(scratch / "data" / "history.dat")))


def new_window(screen, known, timeout=10):
    """A window of the game that is not among `known` (xdotool's id), None if
    none came: the game's windows carry no process id to tell them apart."""
    found = []

    def look():
        found[:] = [window for window in screen.xdotool("search", "--name", "^Drizzlet$", check=False).split()
                    if window not in known]
        return bool(found)

    return found[0] if wait_until(timeout, look) else None


def test_two_copies_in_one_folder_both_count(screen, scratch, start, note):
    """Two copies of the game in the same folder, each playing a game of
    Arcade, ended together (a shutdown ends both at once): both games are in
    the history, and the total holds both scores."""
    data = scratch / "data"
    (data / "statistics.dat").write_text("5 0 10 ")
    copies, windows = [], []
    for _ in range(2):
        # One after the other: with no window manager, a window mapped in the
        # same place as another but under it is never told it can be seen,
        # and the graphics library waits for that word before the game starts.
        copy = start(scratch)
        copies.append(copy)
        window = new_window(screen, windows)
        windows.append(window)
        assert window, "no window of copy %d" % copy.pid
        # The game centres its window just after it appears: moved until it stays.
        assert wait_until(10, screen.at_top_left, window), "window of copy %d not at the top-left" % copy.pid
        screen.xdotool("windowraise", window, check=False)
        screen.xdotool("windowfocus", window, check=False)
        # A copy starting beside another on a busy machine: the menu may take a while.
        views.wait_for_menu(screen, seconds=30, what="no menu of copy %d" % copy.pid)
        views.start_mode(screen, 3)
        views.play_arcade(screen, 4)
    # The first copy lost the focus to the second and waits, paused.
    for copy in copies:
        copy.process.send_signal(signal.SIGTERM)
    for copy in copies:
        assert copy.wait_exit(10) == 0, "copy %d did not end with 0" % copy.pid
    history = read_exact(data / "history.dat")
    games = re.fullmatch(r"\d+ 3 (-?\d+) \d+\n\d+ 3 (-?\d+) \d+\n", history)
    assert games, "history.dat is %r, expected two games of Arcade" % history
    scores = [int(score) for score in games.groups()]
    # A game below 0 adds nothing to the total.
    total = 10 + sum(max(score, 0) for score in scores)
    assert read_exact(data / "statistics.dat") == "5 0 %d " % total, read_exact(data / "statistics.dat")
    listing = sorted(os.listdir(data))
    assert [name for name in listing if name.startswith(".")] == [".lock"], "left in data/: %s" % listing
    note("two copies ended together: scores %s, statistics %r" % (scores, read_exact(data / "statistics.dat")))
