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
from helpers import (best_table_full, expect_exit, expect_results_from_nothing, last_score, quit_from_menu,
                     seed_with_lanes, tune)


def test_start_and_menu(screen, scratch, launch, note):
    game = launch(scratch)
    assert game.window_name() == "Drizzlet"
    assert game.window_size() == (layout.WIDTH, layout.HEIGHT)
    views.wait_for_menu(screen, what="menu not shown")
    quit_from_menu(screen, game)
    log = scratch / "error_log.txt"
    assert not log.exists(), "error_log.txt written: %r" % read_exact(log)
    note('400x600 "Drizzlet", menu shown, Escape quits with 0')


def test_idle_arcade_game(screen, scratch, launch, note):
    # The first four drops fall into the idle bucket's middle lane: the game
    # scores above 0, and both result files must hold it.
    drive.SEED = seed_with_lanes([2] * 4, 3)
    best_table_full(scratch / "data", 3)
    game = launch(scratch)
    views.start_mode(screen, 3)
    assert wait_until(3, views.moving_now, screen), "nothing moves in the playfield"
    views.wait_for_game_over(screen, "idle")
    # The end is marked on the board for a moment; then the scene stands still.
    assert wait_until(5, views.playfield_settled, screen), "the GAME OVER! scene never came to rest"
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
    score = last_score(scratch / "data", 3)
    assert score > 0, "an idle game whose first four drops fell into the bucket scored %d" % score
    expect_results_from_nothing(scratch / "data", 3, score)
    quit_from_menu(screen, game)
    note("drops fell, lives went, GAME OVER! froze the scene, Escape's release back to the menu; score %d" % score)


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
    # Drops 3 s apart, each alone in the air, played for 24 s; the first six
    # fall in the middle lane, where the bucket starts: caught even by a
    # player who falls behind, they score more than the three misses that
    # end the game take back.
    tune(data, startSpawnInterval=3, minSpawnInterval=3)
    drive.SEED = seed_with_lanes([2] * 6, 3)
    best_table_full(data, 3)
    game = launch(scratch)
    before = statistics_shot(screen)
    views.start_mode(screen, 3)
    views.play_arcade(screen, 24)
    views.wait_for_game_over(screen, "played")
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after Escape")
    text = read_exact(data / "statistics.dat")
    values = result_values(data / "statistics.dat")
    assert values, "statistics file %r" % text
    total = values[2]
    assert values[:2] == (0, 0) and total > 7, "statistics file %r after an Arcade game from '0 0 7 ' (score %d)" % (
        text, last_score(data, 3))
    assert total - 7 == last_score(data, 3), "the total grew by %d, the game scored %d" % (
        total - 7, last_score(data, 3))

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
    note("Arcade total 7 -> %d, record %r, statistics screen's Arcade rows changed (%d px)" % (
        total, record, arcade))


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

