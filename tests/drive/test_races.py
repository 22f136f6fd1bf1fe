"""Races and today's rain on the real program: a race of a game in which
the bucket never moved, left alone again, catches and misses what that game
did, while ordinary games left alone tell nothing of each other; a race's
ghost stands translucent in the lane the recorded bucket stood in; games of
today's rain on one day match and on another differ; `--verify-replay`
verifies races and today's games, and says whose day they were."""

import re
import subprocess
import time

import layout
import views
from drive import read_exact, wait_until
from helpers import best_table_full, expect_exit, replay_frames

# Drops twice as often as the shipped tuning's: a game left alone ends sooner.
FAST_RAIN = ("minSpawnInterval 0.3\nstartSpawnInterval 0.5\ndungChance 10\nspeedSpread 50\n"
             "startSpeed 30.0\ngrowth 100.0\ngrowthDivisor 100\nsound 1\n")
VERIFIED = re.compile(r"(\w+)( \(rain of [\d-]+\))?( \(race\))?  score (-?\d+)  time (\d\d:\d\d)  "
                      r"caught (\d+)  missed (\d+)  ok\n")


def verified(game_binary, env, cwd, path):
    """What --verify-replay says of the file: (the day's words, the race's
    word, score, time, caught, missed); fails the case unless it is ok."""
    result = subprocess.run([str(game_binary), "--verify-replay", str(path)], cwd=cwd, env=env,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, (path.name, result.stdout, result.stderr)
    line = VERIFIED.fullmatch(result.stdout)
    assert line, result.stdout
    return line.group(2), line.group(3), int(line.group(4)), line.group(5), int(line.group(6)), int(line.group(7))


def games_kept(data):
    return sorted(path for path in (data / "replays").glob("2*.replay"))


def left_alone_to_game_over(screen, seconds=60):
    screen.park()
    assert wait_until(10, views.game_now, screen), "no game"
    assert wait_until(seconds, views.game_over_now, screen), "no GAME OVER"


def race_left_alone(screen, launch, scratch, path):
    """`drizzlet --race path`, left alone to GAME OVER and left; the race's replay."""
    before = set(games_kept(scratch / "data"))
    game = launch(scratch, args=["--race", path])
    left_alone_to_game_over(screen)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after the race")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    (race,) = set(games_kept(scratch / "data")) - before
    return race


def test_a_race_left_alone_counts_what_the_game_left_alone_counted(screen, scratch, launch, x_server, game_binary,
                                                                   game_env, note):
    data = scratch / "data"
    (data / "config.dat").write_text(FAST_RAIN)
    # No game here makes the table of best games: leaving goes to the menu.
    best_table_full(data, 2)
    # Five games of Mixed in a row (Enter at GAME OVER plays again), the bucket
    # never moved, each seeded by the clock as a player's are (not by the
    # case's one seed, which would make them one game five times).
    game = launch(scratch, env={"DRIZZLET_SEED": None})
    views.start_mode(screen, 2)
    for i in range(5):
        left_alone_to_game_over(screen)
        if i < 4:
            before = len(games_kept(data))
            screen.press("Return")
            assert wait_until(5, lambda: len(games_kept(data)) == before + 1), "the game left was not kept"
            time.sleep(1.1)  # a replay's name holds its second
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after the games")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    recorded = games_kept(data)
    assert len(recorded) == 5, recorded

    env = x_server.env(game_env)
    pairs = []
    for path in recorded:
        race = race_left_alone(screen, launch, scratch, path)
        original = verified(game_binary, env, scratch, path)
        raced = verified(game_binary, env, scratch, race)
        assert original[:2] == (None, None) and raced[1] == " (race)", (original, raced)
        # The race's file, read on its own: a race, with the drops it was given.
        kept = replay_frames(race)
        assert kept["version"] == 3 and kept["raced"] and kept["rain"], (race.name, kept["raced"], len(kept["rain"]))
        pairs.append((original[2:], raced[2:]))
    # Score, caught and missed: the same in every race as in the game it raced.
    for original, raced in pairs:
        assert (original[0], original[2], original[3]) == (raced[0], raced[2], raced[3]), pairs
    # Ordinary games left alone, each against the next: score, time, caught and
    # missed almost never all the same.
    ordinary = [(pairs[i][0], pairs[(i + 1) % 5][0]) for i in range(5)]
    alike = sum(a == b for a, b in ordinary)
    assert alike <= 1, ordinary
    note("races (score, time, caught, missed) recorded -> raced: %s; ordinary pairs: %s, %d alike" % (
        pairs, ordinary, alike))


def bucket_pixels(image, lane):
    """The bucket's red in the lane's bucket box: how many pixels, and how
    bright their red is on average."""
    x = layout.BUCKET_LANE_X[lane]
    reds = [image.getpixel((px, py)) for px in range(x - 30, x + 30) for py in range(*layout.BUCKET_ROWS)]
    reds = [r for r, g, b in reds if views.is_bucket_red(r, g, b)]
    return len(reds), (sum(reds) / len(reds) if reds else 0)


def test_a_races_ghost_stands_translucent_in_the_lane_the_recorded_bucket_stood_in(screen, scratch, launch, note):
    data = scratch / "data"
    best_table_full(data, 2)
    # A game of Mixed whose bucket stands in the left lane all along.
    game = launch(scratch)
    views.start_mode(screen, 2)
    screen.tap("Left")
    time.sleep(8)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after the game")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    (recorded,) = games_kept(data)

    # Raced in the right lane: the ghost stays in the left one, fainter.
    game = launch(scratch, args=["--race", recorded])
    screen.park()
    assert wait_until(10, views.game_now, screen), "no race"
    screen.tap("Right")
    seen = {}

    def both_shown():
        image = screen.shot()
        seen["ghost"], seen["live"] = bucket_pixels(image, 1), bucket_pixels(image, 3)
        return seen["ghost"][0] > 150 and seen["live"][0] > 150 and seen["ghost"][1] < 0.8 * seen["live"][1]
    assert wait_until(5, both_shown), "no ghost in the left lane beside the bucket in the right one: %s" % seen
    screen.last_shot.save(scratch / "race.png")
    assert bucket_pixels(screen.last_shot, 2)[0] < 20, "a bucket in the middle lane"
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after the race")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    note("ghost (pixels, mean red) %s, bucket %s; %s" % (seen["ghost"], seen["live"], scratch / "race.png"))


def test_todays_rain_is_the_same_all_day_and_another_days_is_not(screen, scratch, launch, x_server, game_binary,
                                                                 game_env, note):
    data = scratch / "data"
    (data / "config.dat").write_text(FAST_RAIN)
    best_table_full(data, 2)
    # Two games of one day's rain, left alone: one started by --today, one by T in the menu.
    game = launch(scratch, env={"DRIZZLET_TEST_DAY": "20000"}, args=["--today", "mixed"])
    left_alone_to_game_over(screen)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after today's game")
    time.sleep(1.1)  # a replay's name holds its second
    screen.press("t")
    left_alone_to_game_over(screen)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after the second game")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    # The next day's.
    game = launch(scratch, env={"DRIZZLET_TEST_DAY": "20001"}, args=["--today", "mixed"])
    left_alone_to_game_over(screen)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after the next day's game")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")

    env = x_server.env(game_env)
    first, second, other = (verified(game_binary, env, scratch, path) for path in games_kept(data))
    assert first[0] == second[0] == " (rain of 2024-10-04)" and other[0] == " (rain of 2024-10-05)", (first, other)
    assert [replay_frames(path)["day"] for path in games_kept(data)] == [20000, 20000, 20001]
    assert (first[2], first[4], first[5]) == (second[2], second[4], second[5]), (first, second)
    assert first[2:] != other[2:], (first, other)
    history = [line.split()[1] for line in read_exact(data / "history.dat").splitlines()]
    assert history == ["2", "2", "2"], history
    note("day 20000 twice: %s, %s; day 20001: %s" % (first, second, other))
