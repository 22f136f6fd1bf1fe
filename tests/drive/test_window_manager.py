"""The game under a real window manager (openbox on an Xvfb of its own): a
window covered and uncovered, minimised and restored, at rest (the menu, a
paused game) shows its whole picture again at once, with no pointer moved
over it to wake it."""

import re
import shutil
import subprocess
from pathlib import Path

import pytest

import drive
import layout
import views
from drive import wait_until

pytestmark = pytest.mark.skipif(shutil.which("openbox") is None, reason="openbox is not installed (scripts/setup)")

SCREEN_SIZE = (900, 900)


def wm_running(screen):
    root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=screen.env,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    return "window id" in root


def window_info(screen, window):
    return subprocess.run(["xwininfo", "-id", str(window)], env=screen.env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True).stdout


def client_box(screen, window):
    """Where the window's own pixels are on the screen (inside the frame the
    window manager drew around it)."""
    info = window_info(screen, window)
    found = [re.search(pattern + r":\s+(-?\d+)", info) for pattern in
             ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
    return tuple(int(match.group(1)) for match in found) if all(found) else None


def map_state(screen, window):
    found = re.search(r"Map State:\s+(\w+)", window_info(screen, window))
    return found.group(1) if found else None


@pytest.fixture
def managed():
    """A screen of its own with openbox managing its windows."""
    # No backing store: what is uncovered is the program's to draw again.
    server = drive.XServer(SCREEN_SIZE, options=["-bs"])
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=server.env(), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        screen = drive.Screen(server)
        assert wait_until(10, wm_running, screen), "openbox did not start"
        yield screen
        screen.release_input()
    finally:
        manager.terminate()
        manager.wait()
        server.stop()


class Coverer:
    """A window of another program laid over the whole screen: the
    baseline's, bigger than the game's, then gone."""

    def __init__(self, screen, cwd, baseline):
        self.screen = screen
        self.run = drive.Game(screen, cwd, baseline, args=[120, "--no-rain"])

    def __enter__(self):
        found = []

        def window_shown():
            found[:] = self.screen.xdotool("search", "--onlyvisible", "--name", "^Baseline$", check=False).split()
            return bool(found)

        assert wait_until(10, window_shown), "no window to cover the game with"
        self.window = found[0]
        self.screen.xdotool("windowsize", self.window, SCREEN_SIZE[0], SCREEN_SIZE[1])
        self.screen.xdotool("windowmove", self.window, 0, 0)
        return self

    def __exit__(self, *exc):
        # Moved off the screen, it keeps the focus: the game is told nothing
        # but what the system tells of its window.
        self.screen.xdotool("windowmove", self.window, SCREEN_SIZE[0] + 100, 0, check=False)

    def stop(self):
        self.run.stop()


def text_changed(screen, before):
    return drive.differing_text_pixels(before, screen.shot(), layout.WINDOW)


def whole_menu(screen, before):
    """The menu's texts stand where they stood (its backdrop moves under them)."""
    return text_changed(screen, before) < 40 and views.menu_problem(screen.last_shot) is None


def whole_pause(screen, before):
    """The paused picture, pixel for pixel but a few."""
    return drive.differing_pixels(before, screen.shot(), layout.WINDOW) < 50


def hide_and_show(screen, game, baseline, whole, what, note):
    # The pointer off the game's window: coming back over it would wake the game anyway.
    screen.move((SCREEN_SIZE[0] - 5, SCREEN_SIZE[1] - 5))
    before = screen.shot()
    assert whole(screen, before), "%s: not steady to begin with" % what

    coverer = Coverer(screen, game.cwd, baseline)
    try:
        with coverer:
            assert wait_until(10, lambda: text_changed(screen, before) > 1000), \
                "%s: the other window never covered it" % what
        assert wait_until(3, whole, screen, before), "%s: not whole again once uncovered" % what
    finally:
        coverer.stop()

    screen.xdotool("windowminimize", game.window)
    assert wait_until(5, lambda: map_state(screen, game.window) == "IsUnMapped"), "%s: not minimised" % what
    screen.xdotool("windowactivate", game.window)
    assert wait_until(5, lambda: map_state(screen, game.window) == "IsViewable"), "%s: not restored" % what
    assert wait_until(3, whole, screen, before), "%s: not whole again once restored" % what
    note("%s: whole after being covered and uncovered, minimised and restored" % what)


def test_the_menu_and_a_paused_game_show_whole_when_uncovered_and_restored(managed, scratch, game_binary, note):
    screen = managed
    baseline = Path(game_binary).parent / "drizzlet_baseline"
    if not baseline.exists():
        pytest.skip("no drizzlet_baseline beside the game")
    game = drive.Game(screen, scratch, game_binary)
    try:
        assert wait_until(10, game.find_window), "no window titled Drizzlet"
        # The game centres its window once it is up; read where it settled.
        boxes = []

        def settled():
            boxes.append(client_box(screen, game.window))
            return len(boxes) > 3 and boxes[-1] == boxes[-2] == boxes[-3] and boxes[-1][2:] == (400, 600)

        assert wait_until(10, settled), "the window never settled: %s" % boxes[-3:]
        screen.scene = boxes[-1]
        screen.xdotool("windowactivate", game.window)
        screen.park()
        views.wait_for_menu(screen)

        hide_and_show(screen, game, baseline, whole_menu, "the menu", note)

        screen.click(screen.at(layout.PLAY))
        assert wait_until(5, views.game_now, screen), "no game started"
        screen.press("p")
        assert wait_until(3, views.paused_now, screen), "no pause"
        screen.park()
        hide_and_show(screen, game, baseline, whole_pause, "a paused game", note)

        screen.press("Escape")
        views.wait_for_menu(screen)
        screen.press("Escape")
        assert game.wait_exit(5) == 0, "no clean exit"
    finally:
        game.stop()
