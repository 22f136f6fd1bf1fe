"""Records the golden games: a few games played on the real program, kept
with what the game showed and stored while they were played, for the unit
test that plays each again through the rules (tests/gameplay/GoldenGamesTest).

    scripts/record-golden        plays them and writes tests/gameplay/golden/
    scripts/record-golden NAME   plays that game alone and changes its files alone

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
    other = subprocess.Popen(["xmessage", "-geometry", "+700+100", "elsewhere"], env=screen.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_until(5, lambda: screen.xdotool("search", "--name", "^xmessage$", check=False).split())
    window = screen.xdotool("search", "--name", "^xmessage$").split()[0]
    screen.xdotool("windowfocus", window, check=False)
    time.sleep(1)
    other.terminate()
    other.wait()
    return "p"


def play_arcade_to_game_over(screen):
    # Nobody moves the bucket: the drops that miss it end the game.
    assert wait_until(60, views.game_over_now, screen), "no GAME OVER"
    # The last life drop fades out before the panel is read.
    assert wait_until(5, lambda: views.lives_shown(screen.shot()) == 0), "a life still shown at GAME OVER"


def play_briefly(screen):
    views.play_arcade(screen, 7)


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


# Today's rain of a day long past, the same for everyone who plays it.
TODAY = {"DRIZZLET_TEST_DAY": "20000"}

GAMES = [
    # name, mode, settings.txt, how it is played, the arguments that start it
    # (none: "Play" in the menu), the environment
    ("realistic-keys", 1, "", play_realistic, [], {}),
    ("mixed-pause-focus", 2, "", play_mixed_with_a_pause_and_a_focus_loss, [], {}),
    ("arcade-game-over", 3, "", play_arcade_to_game_over, [], {}),
    ("mixed-rebound-keys", 2, "left = J\nright = L\ndown = K\n", play_rebound, [], {}),
    ("mixed-today", 2, "", play_briefly, ["--today", "mixed"], TODAY),
    # A race over the golden game before it, which it needs beside it.
    ("mixed-race", 2, "", play_briefly, ["--race", "{golden}/mixed-pause-focus.replay"], {}),
]


def record(binary, out, only=()):
    server = XServer()
    screen = Screen(server)
    header = "# name score lives seconds catches misses: what the real game showed and stored"
    kept = {}
    if only and (out / "golden.txt").exists():
        for line in (out / "golden.txt").read_text().splitlines():
            if line and not line.startswith("#"):
                kept[line.split()[0]] = line
    lines = [header]
    try:
        for name, mode, settings, play, args, env in GAMES:
            if only and name not in only:
                if name in kept:
                    lines.append(kept[name])
                continue
            scratch = drive.scratch_dir(prefix="golden-")
            (scratch / "data" / "settings.txt").write_text(settings)
            game = drive.Game(screen, scratch, binary, env=env,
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
            when, history_mode, score, seconds = read_exact(scratch / "data" / "history.dat").split()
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
            lines.append("%s %s %d %s %d %d" % (name, score, lives, seconds, catches, misses))
            drive.remove_tree(scratch)
    finally:
        screen.release_input()
        server.stop()
    (out / "golden.txt").write_text("\n".join(lines) + "\n")



def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default="build/drizzlet")
    parser.add_argument("--out", default="tests/gameplay/golden")
    parser.add_argument("names", nargs="*", help="the games to play again (all of them when none)")
    options = parser.parse_args()
    out = Path(options.out)
    out.mkdir(parents=True, exist_ok=True)
    record(Path(options.bin).resolve(), out, set(options.names))


if __name__ == "__main__":
    sys.exit(main())
