"""A long game in each mode with random key input: the game's resident
memory is sampled every 10 s and must not grow after the first minute. When a
game ends ("GAME OVER!"), Escape's release goes back to the menu and "Play"
starts the next one in the same mode. Runs only when asked for, with
--soak-minutes N (scripts/soak).

Besides the resident size, the note splits it at minute 1 and at the largest
later sample into the brk heap ("heap") and other anonymous memory ("anon"):
growth of the heap alone, with anon flat, is what the allocator keeps, not
necessarily what the game holds."""

import random
import re
import time

import pytest

import drive
import layout
import views
from drive import read_exact, wait_until

# Growth allowed between the sample at minute 1 and any later one.
TOLERANCE_KIB = 2048
SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer")


def pytest_generate_tests(metafunc):
    if "mode" in metafunc.fixturenames:
        words = metafunc.config.getoption("--soak-modes").split()
        if not words or any(word not in ("1", "2", "3") for word in words):
            raise pytest.UsageError("--soak-modes takes modes 1, 2 and 3, such as \"1 3\"")
        modes = [int(word) for word in words]
        metafunc.parametrize("mode", modes, ids=[layout.MODES[mode] for mode in modes])


def random_key(screen, mode, dice):
    """One random key held for a moment (Realistic glides while it is down),
    then a pause. Mostly the mode's own keys, now and then keys it ignores.
    `dice` is seeded from the case's seed, printed when it fails."""
    if mode == 1:
        keys = ["Left", "Right", "a", "d", "Left", "Right", "Down", "Up", "space"]
    else:
        keys = ["Left", "Down", "Right", "a", "s", "d", "Left", "Down", "Right", "Up", "space"]
    key = dice.choice(keys)
    screen.hold(key)
    time.sleep(dice.uniform(0.02, 0.52))
    screen.release(key)
    time.sleep(dice.uniform(0, 0.3))


def leave_game(screen):
    screen.release_input()
    screen.hold("Escape")
    time.sleep(0.1)
    screen.release("Escape")


class Soak:
    def __init__(self, screen):
        self.screen = screen
        self.games = 0

    def play_again(self):
        """From the menu, "Play" (the chosen mode stays)."""
        self.screen.park()
        assert wait_until(10, views.menu_shown, self.screen), "no menu to start a game from"
        self.screen.click(layout.PLAY)
        self.screen.park()
        assert wait_until(10, views.menu_gone, self.screen), "no game after clicking Play"
        self.games += 1


@pytest.mark.soak
def test_soak(mode, screen, scratch, launch, pytestconfig, note):
    minutes = pytestconfig.getoption("--soak-minutes")
    # The growth is judged from minute 1 on: a shorter soak judges nothing.
    assert minutes >= 2, "a soak of %d minute(s) can't judge the growth after minute 1: --soak-minutes 2 or more" % (
        minutes)
    sanitized = pytestconfig.getoption("--soak-sanitized")
    dice = random.Random(drive.SEED)
    name = layout.MODES[mode]
    game = launch(scratch, timeout=30)
    soak = Soak(screen)
    screen.park()
    assert wait_until(20, views.menu_shown, screen), "no menu"
    views.choose_mode(screen, mode, seconds=5)
    soak.play_again()

    start = time.monotonic()
    end = start + 60 * minutes
    next_sample, next_look = 0, 2
    rss = at_minute_one = peak = peak_at = None
    parts_one = parts_peak = None
    while time.monotonic() < end:
        elapsed = time.monotonic() - start
        assert game.running(), "the game ended by itself after %.0f s (%s games)" % (elapsed, soak.games)
        if elapsed >= next_sample:
            rss = game.resident_kib()
            assert rss is not None, "no VmRSS for process %d" % game.pid
            print("  %-9s %4d s  RSS %7d KiB  games %d" % (name, next_sample, rss, soak.games), flush=True)
            if next_sample == 60:
                at_minute_one, parts_one = rss, drive.memory_parts(game.pid)
            elif next_sample > 60 and (peak is None or rss > peak):
                peak, peak_at, parts_peak = rss, next_sample, drive.memory_parts(game.pid)
            next_sample += 10
        if elapsed >= next_look:
            # Lives gone: "GAME OVER!" froze the game; leave it and play the next.
            image = screen.shot()
            assert drive.text_pixels(image, layout.STATISTICS_BOX) < 600, "back in the menu without leaving the game"
            if drive.life_pixels(image) < 5:
                leave_game(screen)
                soak.play_again()
            next_look = time.monotonic() - start + 2
        random_key(screen, mode, dice)

    # Leave the game, then the menu, and the game must end with status 0.
    leave_game(screen)
    screen.park()
    assert wait_until(10, views.menu_shown, screen), "no menu after Escape at the end"
    screen.press("Escape")
    status = game.wait_exit(30)
    assert status is not None, "still running 30 s after Escape in the menu"
    assert status == 0, "exit status %s" % drive.status_text(status)

    for file in ["rekord.dat", "statistics.dat"]:
        path = scratch / "data" / file
        assert not path.exists() or drive.result_values(path), "data/%s is %r" % (file, read_exact(path))

    report = ""
    if sanitized:
        stderr = read_exact(scratch / "stderr.txt")
        assert not SANITIZER_REPORT.search(stderr), "the sanitizer reported:\n" + "\n".join(stderr.splitlines()[:60])
        report = ", no sanitizer report"

    stats = scratch / "data" / "statistics.dat"
    statistics = read_exact(stats) if stats.exists() else ""
    assert at_minute_one is not None and peak is not None, "no RSS sampled at 1:00 (%s) or after it (%s)" % (
        at_minute_one, peak)
    growth = peak - at_minute_one
    summary = ("%d games, RSS at 1:00 %d KiB (heap %d, anon %d), max after %d KiB at %d s (heap %d, anon %d), "
               "growth %+d KiB (limit %d), statistics %r%s" % (
                   soak.games, at_minute_one, parts_one["heap"], parts_one["anon"], peak, peak_at,
                   parts_peak["heap"], parts_peak["anon"], growth, TOLERANCE_KIB, statistics, report))
    if growth > TOLERANCE_KIB and sanitized:
        # AddressSanitizer keeps freed memory in quarantine (up to 256 MiB) and
        # its own shadow, so its resident size says nothing about leaks; the
        # leak checker at exit does.
        summary += "; growth not judged under the sanitizer"
    note(summary)
    assert growth <= TOLERANCE_KIB or sanitized, "resident memory grew: " + summary
