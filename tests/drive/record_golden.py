"""Records the golden games: a few games played on the real program, kept
with what the game showed and stored while they were played, for the unit
test that plays each again through the rules (tests/gameplay/GoldenGamesTest),
and two played through the rules by tests/gameplay/GoldenMaker.cpp.

    scripts/record-golden            plays them all and writes tests/gameplay/golden/
    scripts/record-golden NAME ...   only these again, the others' lines kept

Each game leaves its replay (data/replays/) and its history line; the score
and the whole seconds played come from that line, the lives from the side
panel on the last screenshot, the catches and misses from what the game
itself counted into its replay. Re-recording changes every file: do it only
when the rules are meant to change, and say why in the commit."""

import argparse
import shutil
import subprocess
import sys
import time
from pathlib import Path

import drive
import helpers
import layout
import views
from drive import Screen, XServer, read_exact, wait_until


def play_realistic(screen):
    for key, seconds in (("Left", 1.2), ("Right", 2.0), ("Left", 0.8), ("Right", 1.5)):
        screen.hold(key)
        time.sleep(seconds)
        screen.release(key)
        time.sleep(0.3)


def play_mixed_with_a_pause_and_a_focus_loss(screen):
    views.play_arcade(screen, 3)
    screen.press("p")
    time.sleep(1)
    screen.press("p")
    views.play_arcade(screen, 2)
    other = screen.focus_elsewhere("elsewhere")
    time.sleep(1)
    other.terminate()
    other.wait()
    return "p"


def play_arcade_to_game_over(screen):
    # Nobody moves the bucket: the drops that miss it end the game.
    views.wait_for_game_over(screen, "idle")
    # The last life drop fades out before the panel is read.
    assert wait_until(5, lambda: views.lives_shown(screen.shot()) == 0), "a life still shown at GAME OVER"


def play_rebound(screen):
    # Left and Right bound to J and L, Down to K.
    until = time.monotonic() + 5
    lane = 2
    while time.monotonic() < until:
        want = drive.next_lane(screen.shot())
        if want and want != lane:
            screen.press({1: "j", 2: "k", 3: "l"}[want])
            lane = want
        time.sleep(0.01)


def play_by_pointer_then_leave_the_window(screen):
    # The pointer steers over the three lanes, goes out of the window (the
    # pointer left) and comes back over the board, twice.
    for _ in range(2):
        for x in (60, 160, 260, 160):
            screen.move((x, 450))
            time.sleep(0.7)
        screen.move((700, 450))
        time.sleep(0.8)
    views.play_arcade(screen, 2)


def play_keys_with_the_pointer_over_the_board(screen):
    # The mouse is switched off: the pointer crossing the board now and then
    # moves nothing, the keys steer.
    until = time.monotonic() + 8
    lane, x, turn = 2, 20, 0
    while time.monotonic() < until:
        turn += 1
        if turn % 8 == 0:
            x = 20 if x > 300 else x + 40
            screen.move((x, 400))
        want = drive.next_lane(screen.shot())
        if want and want != lane:
            screen.tap(layout.LANE_KEYS[want])
            lane = want
        time.sleep(0.01)


def play_briefly(screen):
    views.play_arcade(screen, 7)


def play_realistic_muted_a_while(screen):
    # M mutes and unmutes on the way: the mute is the player's, no rule's.
    screen.press("m")
    play_realistic(screen)
    screen.press("m")


def play_slowed(screen):
    # At 60 % the drops come and fall slower; the bucket follows them as ever.
    views.play_arcade(screen, 16)


# The tuning values changed from the shipped data/config.dat for a game.
SOUND_OFF = {"sound": "0"}

GAMES = [
    # name, mode, settings.txt, tuning changed, how it is played
    ("realistic-keys", 1, "", {}, play_realistic),
    ("mixed-pause-focus", 2, "", {}, play_mixed_with_a_pause_and_a_focus_loss),
    ("arcade-game-over", 3, "", {}, play_arcade_to_game_over),
    ("mixed-rebound-keys", 2, "left = J\nright = L\ndown = K\n", {}, play_rebound),
    ("mixed-pointer-left", 2, "", {}, play_by_pointer_then_leave_the_window),
    ("mixed-mouse-off", 2, "mouse = 0\n", {}, play_keys_with_the_pointer_over_the_board),
    ("realistic-sound-off", 1, "", SOUND_OFF, play_realistic_muted_a_while),
    ("mixed-today", 2, "", {}, play_briefly),
    ("mixed-race", 2, "", {}, play_briefly),
    ("mixed-speed-60", 2, "speed = 60\n", {}, play_slowed),
]
# Played by tests/gameplay/GoldenMaker.cpp through the rules: a pad pulled out
# (the test's X server has no pad) and minutes of Arcade (a player reading
# screenshots can't keep up with the late game).
# The games started from the command line, not by "Play" in the menu: today's
# rain of a day long past, the same for everyone who plays it, and a race
# over the golden game of Mixed with a pause, which it needs beside it.
STARTED = {
    "mixed-today": (["--today", "mixed"], {"DRIZZLET_TEST_DAY": "20000"}),
    "mixed-race": (["--race", "{golden}/mixed-pause-focus.replay"], {}),
}
MADE = ["realistic-pad-unplugged", "arcade-minutes"]
# Each golden game starts from a seed of its own, the same at every recording.
FIRST_SEED = 20270103


def record(binary, maker, out, only):
    server = XServer()
    screen = Screen(server)
    kept = {}
    if (out / "golden.txt").exists():
        kept = {line.split()[0]: line for line in (out / "golden.txt").read_text().splitlines()
                if line.strip() and not line.startswith("#")}
    lines = ["# name score lives seconds catches misses tuning: what the game showed and stored, and"
             " \"shipped\" for a game played with data/config.dat as shipped (else the values changed)"]
    try:
        for number, (name, mode, settings, tuning, play) in enumerate(GAMES):
            if only and name not in only:
                if name in kept:
                    lines.append(kept[name])
                continue
            scratch = drive.scratch_dir(prefix="golden-")
            (scratch / "data" / "settings.txt").write_text(settings)
            if tuning:
                helpers.tune(scratch / "data", **tuning)
            # Leaving a game goes to the menu, not to a new best game's name.
            helpers.best_table_full(scratch / "data", mode)
            args, env = STARTED.get(name, ([], {}))
            game = drive.Game(screen, scratch, binary, env={"DRIZZLET_SEED": str(FIRST_SEED + number), **env},
                              args=[arg.replace("{golden}", str(out.resolve())) for arg in args])
            assert game.show(), "no window"
            if args:
                screen.park()
                assert wait_until(10, views.game_now, screen), "no game after " + " ".join(args)
            else:
                views.start_mode(screen, mode)
            resume = play(screen)
            if resume:
                game.show()
                screen.press(resume)
            lives = views.lives_shown(screen.shot())
            screen.press("Escape")
            views.wait_for_menu(screen, what="no menu after " + name)
            game.stop()
            # A slowed game's line ends in its speed.
            when, history_mode, score, seconds = read_exact(scratch / "data" / "history.dat").split()[:4]
            assert int(history_mode) == mode
            replay = next(path for path in (scratch / "data" / "replays").glob("*.replay")
                          if not path.name.startswith("record-"))
            shutil.copy(replay, out / (name + ".replay"))
            # What the game counted while it was played, kept in its replay: a
            # verified replay says it.
            counted = subprocess.run([str(binary), "--verify-replay", str(replay)], cwd=scratch, env=server.env(),
                                     capture_output=True, text=True)
            print(name, score, lives, seconds, counted.stdout.strip())
            assert counted.returncode == 0, counted.stdout + counted.stderr
            words = counted.stdout.split()
            catches, misses = int(words[words.index("caught") + 1]), int(words[words.index("missed") + 1])
            changed = ",".join("%s=%s" % pair for pair in sorted(tuning.items())) or "shipped"
            lines.append("%s %s %d %s %d %d %s" % (name, score, lives, seconds, catches, misses, changed))
            drive.remove_tree(scratch)
        if not only or set(MADE) & only:
            lines += make(maker, out, server)
        else:
            # The made games not made again keep their lines, as the played ones do.
            lines += [kept[name] for name in MADE if name in kept]
    finally:
        screen.release_input()
        server.stop()
    lines[1:] = sorted(lines[1:], key=lambda line: ([game[0] for game in GAMES] + MADE).index(line.split()[0]))
    (out / "golden.txt").write_text("\n".join(lines) + "\n")


def make(maker, out, server):
    """The games of tests/gameplay/GoldenMaker.cpp, played in a folder holding
    the game's data/: their golden lines."""
    scratch = drive.scratch_dir(prefix="golden-")
    try:
        made = subprocess.run([str(maker), str(out.resolve())], cwd=scratch, env=server.env(),
                              capture_output=True, text=True, timeout=120)
        assert made.returncode == 0, made.stdout + made.stderr
        print(made.stdout, end="")
        return made.stdout.splitlines()
    finally:
        drive.remove_tree(scratch)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default="build/drizzlet")
    parser.add_argument("--maker", default="build/drizzlet_golden_maker")
    parser.add_argument("--out", default="tests/gameplay/golden")
    parser.add_argument("names", nargs="*", help="only these games again (the others' lines are kept)")
    options = parser.parse_args()
    out = Path(options.out)
    out.mkdir(parents=True, exist_ok=True)
    unknown = set(options.names) - {game[0] for game in GAMES} - set(MADE)
    if unknown:
        parser.error("no such golden game: %s" % ", ".join(sorted(unknown)))
    record(Path(options.bin).resolve(), Path(options.maker).resolve(), out, set(options.names))


if __name__ == "__main__":
    sys.exit(main())
