"""The real program played end to end: real key and mouse input to its
window under Xvfb, read back from screenshots and from the files it leaves."""

import os
import re
import subprocess
import time

import pytest

import drive
import layout
import views
from drive import read_exact, result_values, wait_until
from helpers import expect_exit, quit_from_menu, tune


def test_start_and_menu(screen, scratch, launch, note):
    game = launch(scratch)
    assert game.window_name() == "Drizzlet"
    assert game.window_size() == (layout.WIDTH, layout.HEIGHT)
    views.wait_for_menu(screen, what="menu not shown")
    quit_from_menu(screen, game)
    log = scratch / "error_log.txt"
    assert not log.exists(), "error_log.txt written: %r" % read_exact(log)
    note('400x600 "Drizzlet", menu shown, Escape quits with 0')


def game_over_after_lives(screen):
    assert wait_until(45, views.lives_gone, screen), "lives still shown after 45 s"
    assert wait_until(3, views.game_over_now, screen), "no GAME OVER! text"


def playfield_settled(screen):
    first = screen.shot()
    time.sleep(0.2)
    return drive.differing_pixels(first, screen.shot(), layout.PLAYFIELD_BOX) == 0


def arcade_files_from_nothing(data):
    """The result files after an Arcade game that started from none: whatever
    the score, the other modes stay 0 and the record equals the total. What
    the score was, for the notes."""
    total = best = 0
    stats, record = data / "statistics.dat", data / "rekord.dat"
    if stats.exists():
        values = result_values(stats)
        assert values, "statistics file %r" % read_exact(stats)
        assert values[:2] == (0, 0) and values[2] >= 0, "statistics file %r after one Arcade game" % read_exact(stats)
        total = values[2]
    if record.exists():
        values = result_values(record)
        assert values, "record file %r" % read_exact(record)
        assert values[:2] == (0, 0) and values[2] > 0, "record file %r after one Arcade game" % read_exact(record)
        best = values[2]
    assert total == best, "Arcade total %d but record %d after the first game" % (total, best)
    if total > 0:
        return "score %d" % total
    return "score 0, statistics '0 0 0 '" if stats.exists() else "score < 0, no result file written"


def test_idle_arcade_game(screen, scratch, launch, note):
    game = launch(scratch)
    views.start_mode(screen, 3)
    assert wait_until(3, views.moving_now, screen), "nothing moves in the playfield"
    game_over_after_lives(screen)
    # The end is marked on the board for a moment; then the scene stands still.
    assert wait_until(5, playfield_settled, screen), "the GAME OVER! scene never came to rest"
    frozen = screen.shot()
    time.sleep(1)
    moved = drive.differing_pixels(frozen, screen.shot(), layout.PLAYFIELD_BOX)
    assert moved == 0, "%d playfield pixels changed after GAME OVER!" % moved
    # Escape held down: still the game; released: the menu.
    screen.hold("Escape")
    time.sleep(0.3)
    assert views.game_over_now(screen), "left the game on Escape's press"
    screen.release("Escape")
    views.wait_for_menu(screen, what="no menu after releasing Escape")
    score = arcade_files_from_nothing(scratch / "data")
    quit_from_menu(screen, game)
    note("drops fell, lives went, GAME OVER! froze the scene, Escape's release back to the menu; " + score)


def test_realistic_escape_at_once(screen, scratch, launch, note):
    game = launch(scratch)
    started = int(time.time())
    views.start_mode(screen, 1)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after Escape in the game")
    left = int(time.time())
    stats = scratch / "data" / "statistics.dat"
    assert stats.exists(), "no statistics file"
    assert read_exact(stats) == "0 0 0 "
    record = scratch / "data" / "rekord.dat"
    assert not record.exists(), "record file created: %r" % read_exact(record)
    # One line for the game: when it was left, Realistic, no score, no whole second.
    history = read_exact(scratch / "data" / "history.dat")
    match = re.fullmatch(r"(\d+) 1 0 0\n", history)
    assert match and started <= int(match[1]) <= left + 1, "history %r for a game left at once" % history
    quit_from_menu(screen, game)
    note("statistics '0 0 0 ', no record file, history %r" % history)


def test_history_prints_csv_without_a_display(game_binary, tmp_path):
    """--history answers on stdout with no display at all and opens no window."""
    (tmp_path / "data").mkdir()
    (tmp_path / "data" / "history.dat").write_text(
        "1765891200 3 -4 37\nnoise\n951782400 2 2147483647 86399\n1765891260 2 9 80 50\n1765891300 1 1")
    env = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    answer = subprocess.run([game_binary, "--history"], cwd=tmp_path, env={**env, "TZ": "UTC0"},
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=10)
    assert (answer.returncode, answer.stderr) == (0, "")
    assert answer.stdout == ("time,mode,score,seconds,speed\n"
                             "2025-12-16T13:20:00,Arcade,-4,37,100\n"
                             "2000-02-29T00:00:00,Mixed,2147483647,86399,100\n"
                             "2025-12-16T13:21:00,Mixed,9,80,50\n")
    assert sorted(p.name for p in tmp_path.rglob("*")) == ["data", "history.dat"], "--history wrote something"


def statistics_shot(screen):
    """The statistics overlay opened with the mouse, shot and closed."""
    views.wait_for_menu(screen)
    screen.click(layout.STATISTICS)
    screen.park()
    assert wait_until(3, views.statistics_now, screen), "no statistics overlay after clicking Statistics"
    time.sleep(0.2)
    shot = screen.shot()
    screen.click(layout.NOWHERE)
    screen.park()
    assert wait_until(3, views.menu_now, screen), "statistics overlay did not close on a click"
    return shot


def test_arcade_by_mouse_statistics(screen, scratch, launch, note):
    data = scratch / "data"
    (data / "statistics.dat").write_text("0 0 7 ")
    (data / "rekord.dat").write_text("9 8 1 ")
    # Drops 3 s apart, each alone in the air, played for 24 s: the player
    # below catches them all, more than the three misses that end the game
    # take back. (With two in the air it leaves the lower one as soon as it
    # drops out of the shot's band, just above the bucket.)
    tune(data, startSpawnInterval=3, minSpawnInterval=3)
    game = launch(scratch)
    before = statistics_shot(screen)

    # Play until the Arcade total grows (an unlucky game may still end at 0 or less).
    games, total, totals = 0, 7, ["7"]
    while total == 7 and games < 4:
        games += 1
        views.start_mode(screen, 3)
        views.play_arcade(screen, 24)
        game_over_after_lives(screen)
        screen.press("Escape")
        views.wait_for_menu(screen, what="no menu after Escape")
        text = read_exact(data / "statistics.dat")
        values = result_values(data / "statistics.dat")
        assert values, "statistics file %r" % text
        assert values[:2] == (0, 0) and values[2] >= 7, "statistics file %r after Arcade games from '0 0 7 '" % text
        total = values[2]
        totals.append(str(total))
    assert total > 7, "Arcade total still 7 after %d game(s) (statistics %r): nothing scored or nothing saved" % (
        games, text)

    best = max(total - 7, 1)
    record = read_exact(data / "rekord.dat")
    assert record == "9 8 %d " % best, "record file %r after a last score of %d" % (record, total - 7)

    after = statistics_shot(screen)
    arcade = drive.differing_text_pixels(before, after, layout.ARCADE_ROWS_BOX)
    others = drive.differing_text_pixels(before, after, layout.OTHER_ROWS_BOX)
    assert arcade >= 30, "Arcade rows on the statistics screen unchanged (%d pixels) though the total went 7 -> %d" % (
        arcade, total)
    assert others <= 15, "%d text pixels changed in the Realistic and Mixed rows" % others
    quit_from_menu(screen, game)
    note("%d game(s), Arcade total %s, record %r, statistics screen's Arcade rows changed (%d px)" % (
        games, " -> ".join(totals), record, arcade))


# Media missing that the game starts without: what the menu logs at start,
# and, where a Mixed game is played, that drops fall and what it logs then.
# (Without the font it does not start: the fault matrix's first case.)
MISSING_MEDIA = [
    pytest.param(["rura.png", "kapanie.ogg"], "data/rura.png", "data/kapanie.ogg", id="no pipe or drip sound"),
    pytest.param(["tlo.png", "kupa.png"], "data/tlo.png", None, id="no board or dung"),
]


@pytest.mark.parametrize("removed, logged_at_start, logged_in_game", MISSING_MEDIA)
def test_missing_media(screen, scratch, launch, removed, logged_at_start, logged_in_game):
    for name in removed:
        (scratch / "data" / name).unlink()
    log = scratch / "error_log.txt"
    game = launch(scratch)
    views.wait_for_menu(screen)
    assert wait_until(3, lambda: drive.log_problem(log, logged_at_start) is None), "at start: " + str(
        drive.log_problem(log, logged_at_start))
    if logged_in_game:
        views.start_mode(screen, 2)
        assert wait_until(5, views.drops_seen, screen), "no drops fall"
        assert wait_until(3, lambda: drive.log_problem(log, logged_in_game) is None), "in a game: " + str(
            drive.log_problem(log, logged_in_game))
        screen.press("Escape")
        views.wait_for_menu(screen, what="no menu after Escape")
    quit_from_menu(screen, game)


def test_resized_window(screen, scratch, launch, note):
    game = launch(scratch)
    views.wait_for_menu(screen)
    screen.xdotool("windowsize", game.window, 600, 900)
    big = 1.5
    park = layout.scaled(layout.PARK, big)

    def big_shot():
        return screen.shot(layout.scaled(layout.WINDOW, big))

    def statistics_item():
        return drive.text_pixels(big_shot(), layout.scaled(layout.STATISTICS_BOX, big)) >= 1350

    def overlay():
        return drive.text_pixels(big_shot(), layout.scaled(layout.RECORD_LABEL_BOX, big)) >= 250

    assert wait_until(5, statistics_item), "the menu does not fill the 600 x 900 window"
    screen.park(park)
    screen.click(layout.scaled(layout.STATISTICS, big))
    screen.park(park)
    assert wait_until(3, overlay), "no statistics overlay after clicking Statistics at %s" % (
        layout.scaled(layout.STATISTICS, big),)
    screen.click(layout.scaled(layout.NOWHERE, big))  # any click closes it
    assert wait_until(3, statistics_item), "statistics overlay did not close"
    assert not overlay(), "statistics overlay still shown after a click"
    screen.click(layout.scaled(layout.EXIT, big))
    expect_exit(game, "clicking Exit at %s" % (layout.scaled(layout.EXIT, big),))
    note("at 600x900: Statistics opens the overlay, Exit quits with 0")

