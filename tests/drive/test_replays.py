"""Recorded games on the real program: every game left leaves a replay in
data/replays/, `--verify-replay` plays it through the rules and reaches the
score history.dat holds, a damaged one is refused or differs without a
crash, and the record game watched from the history page moves the bucket
with no key pressed, under a REPLAY sign, and stores nothing."""

import re
import subprocess

import layout
import views
from drive import read_exact, wait_until
from helpers import best_table_full, expect_exit


def verify(game_binary, env, cwd, path):
    return subprocess.run([str(game_binary), "--verify-replay", str(path)], cwd=cwd, env=env,
                          capture_output=True, text=True, timeout=60)


def stored_files(data):
    return {path.relative_to(data): path.read_bytes() for path in data.rglob("*") if path.is_file()}


def test_two_games_leave_two_replays_that_prove_their_scores(screen, scratch, launch, x_server, game_binary,
                                                             game_env, note):
    data = scratch / "data"
    # A game that scores above 0 would make the table of best games and be
    # asked its name before the menu.
    best_table_full(data, 2, 3)
    game = launch(scratch)
    views.play_and_leave(screen, 3, 5)
    views.play_and_leave(screen, 2, 4)
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")

    history = [line.split() for line in read_exact(data / "history.dat").splitlines()]
    replays = sorted(path for path in (data / "replays").glob("*.replay") if not path.name.startswith("record-"))
    assert [path.name.split("-")[-1] for path in replays] == ["arcade.replay", "mixed.replay"], replays
    env = x_server.env(game_env)
    for path, (_, mode, score, seconds) in zip(replays, history):
        result = verify(game_binary, env, scratch, path)
        assert result.returncode == 0, (path.name, result.stdout, result.stderr)
        line = re.fullmatch(r"(\w+)  score (-?\d+)  time (\d\d):(\d\d)  caught \d+  missed \d+  ok\n", result.stdout)
        assert line, result.stdout
        assert line.group(1) == {"2": "Mixed", "3": "Arcade"}[mode]
        assert line.group(2) == score, (result.stdout, score)
        assert int(line.group(3)) * 60 + int(line.group(4)) == int(seconds), (result.stdout, seconds)

    # A byte flipped anywhere: refused in one line, or played to a mismatch; never a crash.
    original = replays[0].read_bytes()
    outcomes = set()
    for at in range(0, len(original), max(1, len(original) // 23)):
        damaged = scratch / "damaged.replay"
        damaged.write_bytes(original[:at] + bytes([original[at] ^ 0x24]) + original[at + 1:])
        result = verify(game_binary, env, scratch, damaged)
        assert result.returncode in (1, 2), (at, result.returncode, result.stderr)
        if result.returncode == 1:
            assert "mismatch at frame" in result.stdout, result.stdout
        else:
            assert len(result.stderr.splitlines()) == 1 and "cannot verify" in result.stderr, result.stderr
        outcomes.add(result.returncode)
    missing = verify(game_binary, env, scratch, scratch / "no-such.replay")
    assert missing.returncode == 2 and "cannot verify" in missing.stderr, missing.stderr
    note("history %s; %s verified ok; flipped bytes gave exits %s" % (
        history, [path.name for path in replays], sorted(outcomes)))


def test_the_record_game_watched_from_the_history_page_moves_and_stores_nothing(screen, scratch, launch, note):
    data = scratch / "data"
    best_table_full(data, 2)
    # A record far below anything a game of 6 s can score: the game beats it,
    # however it goes, and is kept as the record game.
    (data / "rekord.dat").write_text("0 -1000 0 ")
    game = launch(scratch)
    views.play_and_leave(screen, 2, 6, visit_lanes=True)
    assert (data / "replays" / "record-mixed.replay").exists(), \
        "no record game kept (history %r)" % read_exact(data / "history.dat")
    before = stored_files(data)

    screen.click(layout.STATISTICS)
    screen.park()
    assert wait_until(3, views.statistics_now, screen), "no statistics sheet"
    screen.press("Right")
    screen.press("2")
    assert wait_until(5, lambda: views.replay_sign_pixels(screen) > 40), "no REPLAY sign"
    screen.last_shot.save(scratch / "replay.png")
    # No key is held, yet the bucket moves as it moved in the game.
    seen = set()
    assert wait_until(8, lambda: seen.add(views.bucket_x(screen.shot())) or len(seen - {None}) >= 3), \
        "the bucket stood still at %s" % seen
    screen.press("Escape")
    assert wait_until(5, lambda: views.replay_sign_pixels(screen) == 0
                      and not views.game_now(screen)), "not back from the replay"
    screen.last_shot.save(scratch / "history-watch.png")
    assert stored_files(data) == before, "watching changed the player's files"
    screen.press("Escape")
    expect_exit(game, "Escape on the history page")
    note("the bucket stood at %s while the record game was watched" % sorted(x for x in seen if x is not None))


def test_r_at_game_over_watches_the_game_just_played_and_comes_back(screen, scratch, launch, note):
    data = scratch / "data"
    game = launch(scratch)
    views.start_mode(screen, 3)
    # Nobody moves the bucket: Arcade's misses end it.
    views.wait_for_game_over(screen, "idle")
    screen.press("r")
    assert wait_until(5, lambda: views.replay_sign_pixels(screen) > 40), "no REPLAY sign"
    # The replay begins where the game began: three lives on the panel.
    assert wait_until(5, lambda: views.lives_shown(screen.shot()) == 3), "the replay does not start with 3 lives"
    screen.press("Right")
    screen.press("Right")
    screen.press("Escape")
    assert wait_until(5, lambda: views.game_over_now(screen)
                      and views.replay_sign_pixels(screen) == 0), "not back at GAME OVER"
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after leaving GAME OVER")
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    # One game, one history line, one replay (and no record game below zero).
    assert len(read_exact(data / "history.dat").splitlines()) == 1
    assert len([path for path in (data / "replays").glob("*.replay") if not path.name.startswith("record-")]) == 1
    note("watched from GAME OVER and back; history %r" % read_exact(data / "history.dat"))
