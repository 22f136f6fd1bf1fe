"""Races and today's rain on the real program: a race of a game in which
the bucket never moved, left alone again, catches and misses what that game
did, while ordinary games left alone tell nothing of each other; a race's
ghost stands translucent in the lane the recorded bucket stood in; games of
today's rain on one day match and on another differ; `--verify-replay`
verifies races and today's games, and says whose day they were."""

import re
import subprocess
import time

import views
from drive import read_exact, wait_until
from helpers import expect_exit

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
    # Five games of Mixed in a row (Enter at GAME OVER plays again), the bucket never moved.
    game = launch(scratch)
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
