"""The table of best games on the real program: a game that makes it asks a
name once it is left, a Polish name typed with xdotool is stored in
data/best.dat with the score history.dat holds, the table's page shows it
lit and its line watched shows the REPLAY sign; the keys a pad sends alone
enter a name; eleven games keep ten lines and the shelf keeps the table's
replays; a damaged best.dat reads as what survives."""

import shutil
import subprocess

import drive
import layout
import views
from drive import read_exact, wait_until
from helpers import expect_exit, seed_with_lanes, tune, type_text

CORPUS = drive.ROOT / "fuzz" / "corpus" / "best"


def quick_drops(data, mode, catches):
    """Drops 3 s apart falling fast, so only one is ever in the air, and the
    first `catches` of them good drops in the middle lane, where the bucket
    starts: a short game of the mode catches them all."""
    tune(data, startSpawnInterval=3, minSpawnInterval=3, startSpeed=160.0, sound=0)
    drive.SEED = seed_with_lanes([2] * catches, mode)


def play_a_scoring_game(screen, data, mode=2, least=1):
    """A game of the mode, of drops from quick_drops(data, mode, least), played
    until it has caught `least` and left; its history line."""
    games = len(read_exact(data / "history.dat").splitlines()) if (data / "history.dat").exists() else 0
    views.start_mode(screen, mode)
    views.play_arcade(screen, 3 * least + 4)
    screen.press("Escape")
    screen.park()
    assert wait_until(5, lambda: (data / "history.dat").exists()
                      and len(read_exact(data / "history.dat").splitlines()) > games), "the game was not stored"
    line = read_exact(data / "history.dat").splitlines()[-1].split()
    assert int(line[2]) >= least, "the game scored %s, not %d or more: %r" % (line[2], least, line)
    return line


def utf8(path):
    """A file of the player's as UTF-8 (read_exact's one character a byte would
    break a line at the second byte of ą)."""
    return path.read_bytes().decode("utf-8")


def best_lines(data):
    return [line.split(" ", 6) for line in utf8(data / "best.dat").split("\n")[:-1]]


def test_a_best_game_left_asks_a_polish_name_shown_lit_and_watched(screen, scratch, launch, game_binary, x_server,
                                                                   game_env, note):
    data = scratch / "data"
    quick_drops(data, 2, 1)
    game = launch(scratch)
    when, mode, score, seconds = play_a_scoring_game(screen, data)
    assert wait_until(5, views.name_sheet_now, screen), "no name sheet after leaving a best game"
    screen.last_shot.save(scratch / "name-sheet.png")
    type_text(screen, "Żółć Ęą")
    screen.press("Return")
    assert wait_until(5, lambda: views.lit_places(screen) == [1]), "the table does not show the game lit: %s" % (
        views.lit_places(screen))
    lines = best_lines(data)
    assert lines == [[mode, when, score, seconds, "-", lines[0][5], "Żółć Ęą"]], (lines, (when, mode, score))
    assert (data / "replays" / lines[0][5]).exists(), "the line's replay is not on the shelf"
    assert "name = Żółć Ęą\n" in utf8(data / "settings.txt")

    screen.press("v")
    assert wait_until(5, lambda: views.replay_sign_pixels(screen) > 40), "no REPLAY sign watching the line"
    screen.press("Escape")
    assert wait_until(5, lambda: views.replay_sign_pixels(screen) == 0 and views.lit_places(screen) == [1]), \
        "not back on the table from the replay"
    csv = subprocess.run([str(game_binary), "--best"], cwd=scratch, env=x_server.env(game_env), capture_output=True,
                         text=True, timeout=20)
    assert csv.returncode == 0 and csv.stdout.splitlines()[0] == "mode,place,name,score,seconds,time", csv
    assert csv.stdout.splitlines()[1].startswith("Mixed,1,Żółć Ęą,%s,%s," % (score, seconds)), csv.stdout
    screen.press("Escape")
    expect_exit(game, "Escape on the table's page")
    note("score %s stored as %r, lit and watched" % (score, lines[0]))


def test_the_keys_a_pad_sends_alone_enter_a_name(screen, scratch, launch, note):
    # No pad can be plugged into the test's X server: these are the keys
    # Gamepad turns a pad's D-pad and buttons into, and nothing typed.
    data = scratch / "data"
    quick_drops(data, 3, 1)
    game = launch(scratch)
    play_a_scoring_game(screen, data, mode=3)
    assert wait_until(5, views.name_sheet_now, screen), "no name sheet"
    for key in ["Up", "Up", "Right", "Down", "Right", "Up", "BackSpace", "Down", "Down"]:
        screen.press(key)
    screen.press("Return")
    assert wait_until(5, lambda: views.lit_places(screen) == [1]), "no table after the name"
    assert best_lines(data)[0][6] == "BZY", best_lines(data)
    screen.press("Escape")
    expect_exit(game, "Escape on the table's page")
    note("the pad's keys named the game %r" % best_lines(data)[0][6])


def test_eleven_games_keep_ten_lines_and_the_table_keeps_its_replays(screen, scratch, launch, note):
    data = scratch / "data"
    shelf = data / "replays"
    shelf.mkdir()
    quick_drops(data, 2, 2)
    # Twenty games of Realistic since the table's old games, on the shelf.
    recent = ["20260101-1200%02d-realistic.replay" % i for i in range(20)]
    for name in recent:
        (shelf / name).write_bytes(b"a game")
    # Ten lines of Mixed; the last two score 1 each, the earlier of them with
    # an old replay, the later with one of the twenty recent ones.
    lines, old = [], "20200101-120000-mixed.replay"
    for place in range(8):
        name = "20200101-1201%02d-mixed.replay" % place
        (shelf / name).write_bytes(b"a game")
        lines.append("2 %d %d 60 - %s Player%d\n" % (1577880000 + place, 900 - place, name, place))
    (shelf / old).write_bytes(b"a game")
    lines.append("2 1577880100 1 60 - %s Old\n" % old)
    lines.append("2 1577880200 1 60 - %s Recent\n" % recent[-1])
    (data / "best.dat").write_text("".join(lines))

    game = launch(scratch)
    for name in ["Recent", "Old"]:
        # Past the two ones, below the eight others.
        play_a_scoring_game(screen, data, least=2)
        assert wait_until(5, views.name_sheet_now, screen), "no name sheet"
        screen.press("Escape")  # no name: "—"
        table = best_lines(data)
        newest = 1 + max(range(len(table)), key=lambda i: int(table[i][1]))
        assert newest in (9, 10), table
        assert wait_until(5, lambda: views.lit_places(screen) == [newest]), "the new game is not lit: %s" % views.lit_places(screen)
        screen.press("Return")
        views.wait_for_menu(screen, what="no menu after the table")
        table = best_lines(data)
        assert len(table) == 10 and name not in [line[6] for line in table], table
        assert [line[6] for line in table[8:]] == ["—", "—" if name == "Old" else "Old"], table
    screen.press("Escape")
    expect_exit(game, "Escape in the menu")
    assert (shelf / recent[-1]).exists(), "a replay among the last 20 went with its line"
    assert not (shelf / old).exists(), "an old replay stayed after its line left the table"
    for line in best_lines(data):
        assert (shelf / line[5]).exists(), "the replay of %r left the shelf" % line
    note("ten lines kept; %s stayed among the last 20, %s went" % (recent[-1], old))


def test_a_damaged_best_dat_is_read_as_what_survives(screen, scratch, launch, game_binary, x_server, game_env, note):
    data = scratch / "data"
    env = x_server.env(game_env)
    expected = {"good-table": 6, "damaged-lines": 2, "torn-last-line": 1, "limits": 2, "eleven-and-ties": 10, "marks": 2}
    read = {}
    for seed in sorted(CORPUS.iterdir()):
        shutil.copy(seed, data / "best.dat")
        result = subprocess.run([str(game_binary), "--best"], cwd=scratch, env=env, capture_output=True, timeout=20)
        assert result.returncode == 0, (seed.name, result.stderr)
        read[seed.name] = len(result.stdout.decode().splitlines()) - 1
    assert read == expected, read
    # The good file's every line, and the game shows the damaged one's pages.
    shutil.copy(CORPUS / "damaged-lines", data / "best.dat")
    game = launch(scratch)
    views.wait_for_menu(screen)
    screen.click(layout.STATISTICS)
    screen.park()
    assert wait_until(3, views.statistics_now, screen), "no statistics sheet"
    for _ in range(5):
        screen.press("Right")
    screen.press("Left")
    screen.press("Left")
    assert wait_until(3, lambda: views.lit_places(screen) == [1]), "the Realistic page does not light its newest line"
    screen.press("Escape")
    expect_exit(game, "Escape on the table's page")
    assert (data / "best.dat").read_bytes() == (CORPUS / "damaged-lines").read_bytes(), "reading changed the file"
    note("lines read of each seed: %s" % read)
