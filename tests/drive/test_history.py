"""The history of games on the real program: the lines that games left
write in data/history.dat, and the statistics sheet's second page drawn from
them, turned to with the keys and the wheel."""

import re
import time

import drive
import layout
import views
from drive import read_exact, result_values, wait_until
from helpers import best_table_full, expect_exit, seed_with_lanes


def test_two_games_give_two_lines_and_a_history_page(screen, scratch, launch, note):
    data = scratch / "data"
    # A Realistic record from earlier games: its line tops that chart, and a
    # game of 0 shows as a tick on the zero line under it.
    (data / "rekord.dat").write_text("5 0 0 ")
    # The Arcade game's first four drops fall where the bucket starts: it
    # scores above 0, a bar above the zero line.
    drive.SEED = seed_with_lanes([2] * 4, 3)
    best_table_full(data, 3)
    game = launch(scratch)

    # A game of Realistic left at once, then one of Arcade played a few seconds.
    first_from = int(time.time())
    views.start_mode(screen, 1)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after leaving Realistic")
    first_to = int(time.time())
    second_from = time.time()
    views.start_mode(screen, 3)
    views.play_arcade(screen, 6)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after leaving Arcade")
    second_to = time.time()

    history = read_exact(data / "history.dat")
    lines = re.fullmatch(r"(\d+) 1 0 0\n(\d+) 3 (-?\d+) (\d+)\n", history)
    assert lines, "history.dat after two games is %r" % history
    first_when, second_when, score, seconds = (int(value) for value in lines.groups())
    assert first_from <= first_when <= first_to + 1, "Realistic left at %d, not in %d-%d" % (
        first_when, first_from, first_to)
    assert int(second_from) <= second_when <= int(second_to) + 1, "Arcade left at %d" % second_when
    # Game time, not the wall clock's: a late frame counts at most a tenth of a
    # second, so a busy machine plays fewer seconds than it took, never more.
    assert 1 <= seconds <= second_to - second_from + 1, "%d s played of an Arcade game of %.1f s" % (
        seconds, second_to - second_from)
    # The same score as the result files have it.
    assert score > 0, "the Arcade game scored %d though its first drops fell into the bucket" % score
    assert result_values(data / "statistics.dat") == (0, 0, score), read_exact(data / "statistics.dat")
    records = result_values(data / "rekord.dat")
    assert records == (5, 0, score), read_exact(data / "rekord.dat")

    # The sheet opens on its first page; Right turns to the history.
    screen.click(layout.STATISTICS)
    screen.park()
    assert wait_until(3, views.statistics_now, screen), "no statistics sheet"
    screen.press("Right")
    games = {1: [0], 3: [score]}
    assert wait_until(3, lambda: views.history_page_problem(screen.shot(), games, records) is None), \
        views.history_page_problem(screen.last_shot, games, records)
    # The wheel up comes back, D turns again.
    screen.xdotool("click", 4)
    assert wait_until(3, views.statistics_now, screen), "the wheel up did not come back to the first page"
    screen.press("d")
    assert wait_until(3, lambda: views.history_page_problem(screen.shot(), games, records) is None), \
        views.history_page_problem(screen.last_shot, games, records)
    # Escape on the history page ends the program, as on the first.
    screen.press("Escape")
    expect_exit(game, "Escape on the history page")
    note("history %r; the page showed a tick for Realistic, a bar of %d for Arcade, Mixed without games" % (
        history, score))
