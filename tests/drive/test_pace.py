"""Playing slower on the real binary: with `speed = 50` a Mixed game left
alone takes twice the clock's time for the same play time, says so on the
side panel, keeps its speed in its history line and its replay, verifies,
and leaves rekord.dat as it was; at 100 the same game sets the record."""

import re
import subprocess
import time

import drive
import helpers
import layout
import views
from PIL import ImageStat
from drive import read_exact, wait_until

# Mixed's record far below any score a game left alone reaches: a game at
# full speed always beats it.
RECORDS = "7 -1000 7 "
SPEED_BOX = (layout.PANEL_X + 2, int(layout.PLAYFIELD["speedRowY"]), layout.WIDTH - layout.PANEL_X - 4, 20)


def mixed_left_alone(screen, scratch, launch, speed):
    """One Mixed game at `speed`, left alone from its start to GAME OVER and
    then left; what it stored and how long it took."""
    data = scratch / "data"
    (data / "settings.txt").write_text("speed = %d\n" % speed)
    (data / "rekord.dat").write_text(RECORDS)
    game = launch(scratch)
    views.start_mode(screen, 2)
    started = time.monotonic()
    panel_text = drive.text_pixels(screen.shot(), SPEED_BOX)
    assert wait_until(240, views.game_over_now, screen), "no GAME OVER in a Mixed game left alone at %d %%" % speed
    wall = time.monotonic() - started
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after leaving the game at %d %%" % speed)
    helpers.quit_from_menu(screen, game, "after the game at %d %%" % speed)
    replays = [path for path in (data / "replays").glob("*-mixed.replay") if not path.name.startswith("record-")]
    assert len(replays) == 1, replays
    return {"history": read_exact(data / "history.dat").splitlines(), "records": read_exact(data / "rekord.dat"),
            "replay": replays[0], "wall": wall, "panel_text": panel_text}


def played_seconds(replay):
    """The clock's seconds from the game's first frame to the frame that took
    its last life (the last frame that counted a drop), and the frames."""
    frames = helpers.replay_frames(replay)
    last = max(frames["counted"])
    return sum(frames["seconds"][:last + 1]), frames


def test_half_speed_takes_twice_the_time_keeps_its_speed_and_sets_no_record(screen, new_scratch, launch, x_server,
                                                                            game_binary, game_env, note):
    games = {speed: mixed_left_alone(screen, new_scratch(), launch, speed) for speed in (100, 50)}
    ratios = {}
    for speed, game in games.items():
        line = game["history"][-1].split()
        assert line[1] == "2", line
        # A game at full speed keeps the old four fields; a slower one adds its speed.
        assert line[4:] == ([] if speed == 100 else [str(speed)]), line
        seconds = int(line[3])
        assert seconds >= 5, "a Mixed game left alone lasted only %d s of play" % seconds
        clock, frames = played_seconds(game["replay"])
        assert frames["version"] >= 2 and frames["speed"] == speed, (frames["version"], frames["speed"])
        assert int(frames["play_time"]) == seconds and str(frames["score"]) == line[2], (frames, line)
        assert frames["lives"] == 0
        ratios[speed] = clock / frames["play_time"]

        # Played again where it was played: the same data/ and its media.
        cwd = game["replay"].parent.parent.parent
        result = subprocess.run([str(game_binary), "--verify-replay", str(game["replay"])], cwd=cwd,
                                env=x_server.env(game_env), capture_output=True, text=True, timeout=120)
        assert result.returncode == 0 and result.stdout.endswith("  ok\n"), (result.stdout, result.stderr)
        score = re.match(r"Mixed  score (-?\d+)  ", result.stdout)
        assert score and score.group(1) == line[2], (result.stdout, line)

        listed = subprocess.run([str(game_binary), "--history"], cwd=cwd,
                                env=x_server.env(game_env), capture_output=True, text=True, timeout=20)
        assert listed.stdout.splitlines()[0] == "time,mode,score,seconds,speed", listed.stdout
        assert listed.stdout.splitlines()[-1].endswith(",Mixed,%s,%d,%d" % (line[2], seconds, speed)), listed.stdout
        note("Mixed left alone at %d %%: %.2f s of play in %.2f s of the clock's frames (%.1f s on the test's watch), "
             "%d frames" % (speed, frames["play_time"], clock, game["wall"], len(frames["seconds"])))

    # At full speed the game beat Mixed's record; at half speed the file stayed as it was.
    assert games[100]["records"] != RECORDS, "a game at 100 %% left the record as it was: %r" % games[100]["records"]
    assert games[50]["records"] == RECORDS, "a game at 50 %% changed rekord.dat: %r" % games[50]["records"]
    # The clock's time for a second of play at 50 % against 100 %.
    slower = ratios[50] / ratios[100]
    assert slower >= 1.8, "a second of play took %.2fx the clock's time at 50 %% of what it takes at 100" % slower
    note("a second of play takes %.3fx the clock's time at 50 %% of what it takes at 100 (%.3f s and %.3f s)" % (
        slower, ratios[50], ratios[100]))
    # Only the slowed game says its speed on the side panel.
    assert games[100]["panel_text"] < 5 < 30 <= games[50]["panel_text"], (
        games[100]["panel_text"], games[50]["panel_text"])


def brightness_to_game_over(screen, scratch, launch, flashes):
    """An Arcade game left alone at `flashes`, shot as fast as the screen
    gives shots from its start to two seconds after GAME OVER: each shot's
    time and mean brightness (0-255), and the time GAME OVER was first seen."""
    (scratch / "data" / "settings.txt").write_text("flashes = %d\n" % flashes)
    game = launch(scratch)
    views.start_mode(screen, 3)
    shots, over = [], None
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        image = screen.shot()
        now = time.monotonic()
        shots.append((now, ImageStat.Stat(image.convert("L")).mean[0]))
        if over is None and drive.text_pixels(image, layout.GAME_OVER_BOX) >= 200:
            over = now
        if over is not None and now > over + 2.5:
            break
    assert over is not None, "no GAME OVER in an Arcade game left alone"
    screen.press("Escape")
    helpers.quit_from_menu(screen, game, "after GAME OVER", menu_first=True)
    return shots, over


def test_without_flashes_game_over_comes_as_a_fade(screen, new_scratch, launch, note):
    changes = {}
    for flashes in (1, 0):
        shots, over = brightness_to_game_over(screen, new_scratch(), launch, flashes)
        # From two seconds before GAME OVER showed to the end.
        near = [(t, b) for t, b in shots if t >= over - 2.0]
        assert len(near) >= 20, "only %d shots around GAME OVER" % len(near)
        steps = [abs(b - a) for (_, a), (_, b) in zip(near, near[1:])]
        gaps = [t2 - t1 for (t1, _), (t2, _) in zip(near, near[1:])]
        changes[flashes] = (max(steps), near[-1][1] - near[0][1], sorted(gaps)[len(gaps) // 2])
        note("flashes = %d: %d shots around GAME OVER, %.0f ms apart, the brightest change between two %.2f of 255, "
             "%.2f from the first to the last" % (flashes, len(near), 1000 * changes[flashes][2], changes[flashes][0],
                                                  changes[flashes][1]))
    brightest_off, faded, gap = changes[0]
    # The GAME OVER lines fade in over 1.2 s: between two shots a frame or
    # more apart a fade changes the scene by its whole change times their
    # distance / 1.2; allowed are a few times that and what a frame of the
    # drops' and the burst's motion changes (under 0.1).
    fade_step = faded * max(gap, 1 / 60) / 1.2
    assert faded > 0.5, "the GAME OVER lines brighten the scene by only %.2f" % faded
    assert brightest_off <= 3 * fade_step + 0.1, (
        "with flashes = 0 two shots around GAME OVER differ by %.2f; a fade's step is %.2f" % (brightest_off, fade_step))
    assert changes[1][0] > 4 * brightest_off, "with flashes = 1 the mark's flash is no brighter: %r" % changes


def test_one_switch_walks_the_menu_to_mixed_and_steps_the_bucket_round_the_lanes(screen, scratch, launch, x_server,
                                                                                 game_binary, game_env, note):
    """With one_switch = 1 the key alone plays: tapped it walks the menu,
    held half a second it chooses (the mode, then Play); in the game four
    taps take the bucket to the middle, right, left and middle lanes."""
    (scratch / "data" / "settings.txt").write_text("one_switch = 1\n")
    game = launch(scratch)
    views.wait_for_menu(screen)

    def tap():
        screen.tap("Right")
        time.sleep(0.15)

    def hold():
        screen.hold("Right")
        time.sleep(0.8)
        screen.release("Right")
        time.sleep(0.2)

    # Play, Statistics, Credits, Exit, OPTIONS, TODAY and then the mode.
    for _ in range(7):
        tap()
    hold()
    assert wait_until(3, views.mode_now, screen, 2), "a hold on the mode did not take Mixed"
    tap()  # round to Play
    hold()
    assert wait_until(5, views.game_now, screen), "a hold on Play started no game"
    time.sleep(0.5)
    stood = [views.bucket_x(screen.shot())]
    for _ in range(4):
        tap()
        assert wait_until(2, lambda: views.bucket_x(screen.shot()) != stood[-1]
                          or abs(stood[-1] - layout.BUCKET_LANE_X[2]) < 4), "the bucket stayed at %s" % stood[-1]
        time.sleep(0.2)
        stood.append(views.bucket_x(screen.shot()))
    lanes = [layout.BUCKET_LANE_X[lane] for lane in (2, 3, 1, 2)]
    assert all(abs(x - lane) <= 3 for x, lane in zip(stood[1:], lanes)), "the bucket stood at %s, the lanes are at %s" % (
        stood, lanes)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after the game")
    screen.press("Escape")
    helpers.expect_exit(game, "Escape in the menu")
    replays = [path for path in (scratch / "data" / "replays").glob("*-mixed.replay")
               if not path.name.startswith("record-")]
    assert len(replays) == 1, replays
    result = subprocess.run([str(game_binary), "--verify-replay", str(replays[0])], cwd=scratch,
                            env=x_server.env(game_env), capture_output=True, text=True, timeout=60)
    assert result.returncode == 0 and result.stdout.endswith("  ok\n"), (result.stdout, result.stderr)
    note("four taps took the bucket from %s to %s; its replay: %s" % (
        stood[0], stood[1:], result.stdout.strip()))
