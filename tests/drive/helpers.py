"""What the test modules share beyond the harness (drive.py) and the screen
readers (views.py): how a game is expected to end and how its tuning file is
rewritten. Test modules import from here, never from one another."""

import drive
from drive import read_exact


def expect_exit(game, after, status=0, timeout=5):
    """Fails the case unless the game ends by itself with `status` within
    `timeout` seconds of `after` (what the case did)."""
    ended = game.wait_exit(timeout)
    assert ended is not None, "still running %d s after %s" % (timeout, after)
    assert ended == status, "exit status %s after %s, expected %d" % (drive.status_text(ended), after, status)


def quit_from_menu(screen, game, what=""):
    """Escape in the menu: the game ends with status 0."""
    screen.press("Escape")
    expect_exit(game, "Escape in the menu" + what)


def tune(data, **values):
    """Rewrites data/config.dat with some of its values changed (by label)."""
    path = data / "config.dat"
    lines = [line.split() for line in read_exact(path).splitlines() if line.strip()]
    path.write_text("".join("%s %s\n" % (label, values.pop(label, value)) for label, value in lines))
    assert not values, "no such tuning values: %s" % ", ".join(values)
