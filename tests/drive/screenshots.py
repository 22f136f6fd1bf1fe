"""Takes the pictures of the README and docs/ from the real game under an
Xvfb of its own, driven with real mouse and key input: the menu, the statistics screen
and its history page, a game in progress, "GAME OVER!", a game fullscreen
on a 1280 x 800 screen (a handheld's) with its black bars, the menu in
Polish, the options sheet, a game steered with the mouse, a first game's
hint in English and in Polish, a replay watched, a race with its ghost, and
the name sheet of a new best game with the table of best games after it, in
English and in Polish.

    /usr/bin/python3 tests/drive/screenshots.py BINARY OUTDIR [race ...]

With names after OUTDIR only those pictures are taken (take_race for race).
"""

import contextlib
import random
import sys
import time
from pathlib import Path

import drive
import helpers
import layout
import views


def played_history(folder):
    """data/history.dat of a player getting better at Realistic over 60
    games, with a dozen of Arcade and none of Mixed yet (the same every time)."""
    pick = random.Random(20251216)
    when, lines = 1765891200, []
    for game in range(72):
        when += pick.randint(90, 900)
        mode, score = (1, pick.randint(-3, 4 + game // 5)) if game < 60 else (3, pick.randint(-5, 6))
        lines.append("%d %d %d %d\n" % (when, mode, score, pick.randint(20, 300)))
    (folder / "data" / "history.dat").write_text("".join(lines))


@contextlib.contextmanager
def shown_game(binary, size=None, results=None, env=None, prepare=None, full_table=True):
    """The game started on an X server of its own (of `size`) in a scratch
    folder holding `results` as data/rekord.dat, shown; everything goes
    again when the block ends, however it ends."""
    server = drive.XServer(size) if size else drive.XServer()
    folder = drive.scratch_dir()
    game = None
    try:
        screen = drive.Screen(server)
        if results:
            (folder / "data" / "rekord.dat").write_text(results)
        # Every mode's table of best games full far above these games, so a
        # game left goes to the menu, not to the sheet asking a new best
        # game's name (unless the screenshot is of that sheet).
        if full_table:
            (folder / "data" / "best.dat").write_text(
                "".join("%d 1765891200 100000 600 - - Top\n" % mode for mode in (1, 2, 3) for _ in range(10)))
        if prepare:
            prepare(folder)
        game = drive.Game(screen, folder, binary, env=env)
        if not game.show():
            raise SystemExit("screenshots: no game window")
        yield screen, game
    finally:
        if game:
            game.stop()
        server.stop()
        drive.remove_tree(folder)


def a_few_games_played(folder):
    """A few games already played, so the statistics have something to show."""
    (folder / "data" / "statistics.dat").write_text("63 41 18 ")
    played_history(folder)


def take(binary, out):
    out.mkdir(parents=True, exist_ok=True)
    with shown_game(binary, results="14 4 6 ", prepare=a_few_games_played) as (screen, game):
        time.sleep(2.5)  # let the backdrop fill with drops
        screen.move(layout.PLAY)
        time.sleep(0.3)
        screen.shot().save(out / "menu.png")

        screen.click(layout.STATISTICS)
        time.sleep(0.3)
        screen.shot().save(out / "statistics.png")
        screen.press("Right")
        time.sleep(0.3)
        screen.shot().save(out / "history.png")
        screen.click(layout.NOWHERE)  # any click closes it

        screen.click(layout.mode_drop(2))
        screen.click(layout.PLAY)
        # Follow the drops from lane to lane for a while, then on past the
        # record of 4, so that the game ends with "NEW RECORD!".
        views.play_arcade(screen, 8)
        screen.shot().save(out / "game.png")
        views.play_arcade(screen, 14)

        # Stand still in the first lane until the lives are gone.
        screen.press("Left")
        drive.wait_until(60, views.lives_gone, screen)
        time.sleep(1)
        screen.shot().save(out / "gameover.png")
        screen.press("Escape")
        time.sleep(0.5)
        screen.press("Escape")
        print("game ended with status %s; screenshots in %s" % (drive.status_text(game.wait_exit(10)), out))


def take_fullscreen(binary, out, size=(1280, 800)):
    """A game of "Mixed" reached with the keys alone, switched to fullscreen
    with F11 and played there for a while, the whole screen shot."""
    with shown_game(binary, size=size, results="14 4 6 ") as (screen, game):
        views.wait_for_menu(screen)
        for key in ["Down", "Right", "Return"]:  # "Play" lit, "Mixed" chosen, a game
            screen.press(key)
        if not drive.wait_until(5, views.game_now, screen):
            raise SystemExit("screenshots: no game")
        screen.press("F11")
        if not drive.wait_until(5, lambda: (game.window_box() or (0, 0, 0, 0))[2:] == size):
            raise SystemExit("screenshots: no fullscreen window")
        views.follow_window(screen, game)
        views.play_arcade(screen, 8)
        screen.shot((0, 0) + size).save(out / "fullscreen.png")
        screen.press("Escape")
        views.wait_for_menu(screen)
        screen.press("Escape")
        print("fullscreen game ended with status %s" % drive.status_text(game.wait_exit(10)))


def take_polish(binary, out):
    """The menu as a Polish desktop shows it (LANG=pl_PL.UTF-8), with the
    same results behind it as the English one."""
    with shown_game(binary, results="14 4 6 ", env={"LANG": "pl_PL.UTF-8"}) as (screen, game):
        time.sleep(2.5)  # let the backdrop fill with drops
        screen.move(layout.PLAY)
        time.sleep(0.3)
        screen.shot().save(out / "menu-pl.png")
        screen.press("Escape")
        print("Polish menu shown; the game ended with status %s" % drive.status_text(game.wait_exit(10)))


def take_options(binary, out):
    """The options sheet opened with O from the menu, the volume turned down
    two steps and the highlight on the keys of "Left"."""
    with shown_game(binary) as (screen, game):
        views.wait_for_menu(screen)
        for key in ["o", "Left", "Left"] + ["Down"] * layout.SETTINGS_ROWS.index("left"):
            screen.press(key)
        time.sleep(0.5)
        screen.shot().save(out / "options.png")
        screen.press("Escape")
        views.wait_for_menu(screen)
        screen.press("Escape")
        print("options: game ended with status %s" % drive.status_text(game.wait_exit(10)))


def steer_with_the_mouse(screen, seconds):
    """Plays Realistic with the mouse alone for `seconds`: the pointer goes
    over the lane of the drop nearest the bucket, and the bucket glides there."""
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        lane = drive.next_lane(screen.shot())
        if lane:
            screen.move(screen.at((layout.DROP_LANES_X[lane - 1] + layout.DROP_WIDTH // 2, 400)))
        time.sleep(0.01)


def take_mouse(binary, out):
    """A game of "Realistic" steered with the mouse, caught mid-glide."""
    with shown_game(binary, results="14 4 6 ", prepare=a_few_games_played) as (screen, game):
        views.start_mode(screen, 1)
        steer_with_the_mouse(screen, 9)
        # Off to the far lane, shot while the bucket swings on its way.
        screen.move(screen.at((40, 400)))
        drive.wait_until(3, lambda: (views.bucket_x(screen.shot()) or 0) < 130)
        screen.last_shot.save(out / "mouse.png")
        screen.press("Escape")
        views.wait_for_menu(screen)
        screen.press("Escape")
        print("mouse: game ended with status %s" % drive.status_text(game.wait_exit(10)))


def start_mixed(screen):
    """From the menu in either language (views.start_mode checks the English
    menu only): Mixed's drop, then "Play"."""
    screen.park()
    drive.wait_until(5, views.menu_shown, screen)
    views.choose_mode(screen, 2)
    screen.click(layout.PLAY)
    screen.park()
    drive.wait_until(5, views.game_now, screen)


def take_hints(binary, out):
    """A player's first game of "Mixed", its first second, in English and in Polish."""
    for env, name in [({}, "hint.png"), ({"LANG": "pl_PL.UTF-8"}, "hint-pl.png")]:
        with shown_game(binary, env=env) as (screen, game):
            start_mixed(screen)
            time.sleep(1.2)
            screen.shot().save(out / name)
            screen.press("Escape")
            screen.park()
            drive.wait_until(5, views.menu_shown, screen)
            screen.press("Escape")
            print("hint %s: game ended with status %s" % (name, drive.status_text(game.wait_exit(10))))


def history_after_a_game(screen):
    """A game of "Mixed" played 12 s and left, then the history page."""
    views.start_mode(screen, 2)
    views.play_arcade(screen, 12)
    screen.press("Escape")
    views.wait_for_menu(screen)
    screen.click(layout.STATISTICS)
    screen.park()
    drive.wait_until(3, views.statistics_now, screen)
    screen.press("Right")
    time.sleep(0.3)


def take_replay(binary, out):
    """The record game of "Mixed" watched from the history page, at x2, mid-game."""
    with shown_game(binary, prepare=a_few_games_played) as (screen, game):
        history_after_a_game(screen)
        screen.shot().save(out / "history-watch.png")
        screen.press("2")
        time.sleep(2.0)
        screen.press("Right")
        drive.wait_until(6, lambda: len(drive.drop_bands(screen.shot())) >= 2)
        screen.shot().save(out / "replay.png")
        screen.press("Escape")
        time.sleep(0.5)
        screen.press("Escape")
        print("replay: game ended with status %s" % drive.status_text(game.wait_exit(10)))


def a_table_of_best_games(folder):
    """Seven best games of Mixed already in the table, with their replays, and
    drops that fall fast and far apart, so a short game makes it."""
    data = folder / "data"
    played_history(folder)
    helpers.tune(data, startSpawnInterval=1.5, minSpawnInterval=1.5, startSpeed=160.0, sound=0)
    (data / "replays").mkdir(exist_ok=True)
    lines = []
    for place, (score, name) in enumerate([(14, "Żaneta"), (11, "Tomek"), (9, "BABCIA ZOSIA"), (6, "Łukasz"),
                                           (3, "\u2014"), (2, "Ola"), (1, "Tomek")]):
        replay = "20251216-1%05d-mixed.replay" % place
        (data / "replays" / replay).write_bytes(b"kept")
        lines.append("2 %d %d %d - %s %s\n" % (1765891200 + 86400 * place, score, 40 + 13 * place, replay, name))
    (data / "best.dat").write_bytes("".join(lines).encode("utf-8"))


def is_gold(r, g, b):
    """The name sheet's place line, (255, 215, 64)."""
    return r > 200 and 170 < g < 240 and b < 120


def take_best(binary, out):
    """A game of "Mixed" that made the table, left: the name sheet with a name
    typed, then the table with the game lit; in English and in Polish."""
    for env, suffix, name in [({}, "", "Kasia"), ({"LANG": "pl_PL.UTF-8"}, "-pl", "Łucja")]:
        with shown_game(binary, env=env, prepare=a_table_of_best_games, full_table=False) as (screen, game):
            for _ in range(4):
                start_mixed(screen)
                views.play_arcade(screen, 7)
                screen.press("Escape")
                screen.park()
                if drive.wait_until(2, lambda: drive.count(screen.shot(), (20, 86, 360, 26), is_gold) > 60):
                    break
            helpers.type_text(screen, name)
            screen.move(screen.at((76, 276)))
            time.sleep(0.4)
            screen.shot().save(out / ("name-sheet%s.png" % suffix))
            screen.press("Return")
            screen.park()
            time.sleep(0.5)
            screen.shot().save(out / ("best%s.png" % suffix))
            screen.press("Escape")
            print("best games%s: game ended with status %s" % (suffix, drive.status_text(game.wait_exit(10))))


def take_race(binary, out):
    """A game of "Mixed" raced from the history page: the bucket kept in the
    right lane, the recorded one's ghost where it stood, mid-game."""
    def prepare(folder):
        a_few_games_played(folder)
        (folder / "data" / "settings.txt").write_text("hints = 0\n")
        helpers.best_table_full(folder / "data", 2)
    with shown_game(binary, results="0 -1000 0 ", prepare=prepare) as (screen, game):
        history_after_a_game(screen)
        screen.press("Down")
        screen.press("g")
        drive.wait_until(5, views.game_now, screen)
        screen.tap("Right")
        time.sleep(5)
        ghost_away = lambda: views.bucket_x(screen.shot()) is not None and len(drive.drop_bands(screen.last_shot)) >= 2
        drive.wait_until(6, ghost_away)
        screen.shot().save(out / "race.png")
        screen.press("Escape")
        time.sleep(0.5)
        screen.press("Escape")
        print("race: game ended with status %s" % drive.status_text(game.wait_exit(10)))


TAKES = {"menu": take, "fullscreen": take_fullscreen, "polish": take_polish, "options": take_options,
         "mouse": take_mouse, "hints": take_hints, "replay": take_replay, "race": take_race, "best": take_best}

if __name__ == "__main__":
    if len(sys.argv) < 3 or any(name not in TAKES for name in sys.argv[3:]):
        raise SystemExit(__doc__)
    for name in sys.argv[3:] or TAKES:
        TAKES[name](Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve())
