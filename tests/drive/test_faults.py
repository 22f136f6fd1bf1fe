"""The fault matrix: the real game started in a fresh scratch copy of data/
with one thing wrong each time (a media file missing, all of them, data/
read-only or missing, result files empty, huge, garbage, negative or
directories, error_log.txt a directory or read-only). Where the menu shows, a
short Realistic game is played (Play, a second, Escape's release) and the menu
is left with Escape. Every case checks that the game did not crash (status 0;
1 only without the font; never a signal), that error_log.txt names what the
game is meant to log, at start and for the game alone, and that any result
file the game wrote is three decimal values each followed by one blank. Then
the game's save is killed in the middle of its write, again and again.

data/ read-only and error_log.txt read-only mean nothing to root, who may
write anyway: run as root, those cases run the game as the unprivileged
uid/gid 65534 (setpriv), with a copy of the binary it can read.
"""

import fnmatch
import os
import random
import re
import shutil
import subprocess
import time
from collections import namedtuple

import pytest

import drive
import layout
import views
from drive import describe, read_exact, wait_until

PLAYER_UID = 65534
# The program's sounds besides the drip, loaded and logged once at start.
SOUNDS = ["pudlo.ogg", "zycie.ogg", "koniec.ogg", "nowyrekord.ogg", "pauza.ogg", "wznowienie.ogg", "ruch.ogg",
          "wybor.ogg", "deszcz.ogg", "oderwanie.ogg", "przesuw.ogg"]
MEDIA = ["Arial.ttf", "kropelka.png", "kropelkadark.png", "kupa.png", "rura.png", "tlo.png", "menu.png",
         "wiadro.png", "kapanie.ogg", *SOUNDS]
RESULT_FILES = ["data/rekord.dat", "data/statistics.dat"]

# What error_log.txt must hold: nothing, what it held before, still a
# directory, or one line naming a file under data/.
NONE, KEEP, DIR = "none", "keep", "dir"

# What is logged without one media file: at start (the backdrop: the first
# missing of kropelka, rura, tlo, menu, kupa, Arial.ttf; then the sound bank:
# each missing sound and the rain) and by a game (the board: the first missing
# of tlo, menu, kropelka, Arial.ttf; then the pipe: every missing one of
# kropelka, rura, kupa, kapanie.ogg, the last one stays).
# wiadro.png and kropelkadark.png are never logged.
LOGGED_AT_START = {"kropelka.png": "kropelka.png", "kropelkadark.png": NONE, "kupa.png": "kupa.png",
                   "rura.png": "rura.png", "tlo.png": "tlo.png", "menu.png": "menu.png", "wiadro.png": NONE,
                   "kapanie.ogg": NONE}
LOGGED_AT_START.update({name: name for name in SOUNDS})
# A game loads only the drip: the other sounds are the program's, loaded at start.
LOGGED_BY_GAME = {**LOGGED_AT_START, "kapanie.ogg": "kapanie.ogg", **{name: NONE for name in SOUNDS}}


class Player:
    """Who plays the read-only cases: uid 65534 when we are root, else we."""

    def __init__(self, work_dir, game_binary, env):
        self.env = env
        self.prefix = ()
        self.binary = game_binary
        self.root = os.getuid() == 0
        if not self.root:
            return
        if not shutil.which("setpriv"):
            pytest.exit("running as root without setpriv (util-linux); can't make read-only mean anything", 1)
        home = drive.open_dir(work_dir, "player-")
        self.binary = home / "drizzlet"
        shutil.copy(game_binary, self.binary)
        self.binary.chmod(0o755)
        os.chown(home, PLAYER_UID, PLAYER_UID)
        self.prefix = ("env", "-u", "XDG_RUNTIME_DIR", "HOME=%s" % home,
                       "setpriv", "--reuid=%d" % PLAYER_UID, "--regid=%d" % PLAYER_UID, "--clear-groups")
        if self.run("test", "-x", self.binary) != 0:
            pytest.exit("uid %d can't reach %s; set TMPDIR to a folder everyone may enter" % (PLAYER_UID, home), 1)
        if self.run("xdpyinfo") != 0:
            pytest.exit("uid %d can't open the display" % PLAYER_UID, 1)

    def run(self, *command):
        return subprocess.run([*self.prefix, *map(str, command)], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode

    def own(self, path):
        """Gives a tree to the player."""
        if not self.root:
            return
        for folder, dirs, files in os.walk(path):
            for name in [folder, *(os.path.join(folder, entry) for entry in dirs + files)]:
                os.chown(name, PLAYER_UID, PLAYER_UID)

    def id(self):
        return PLAYER_UID if self.root else os.getuid()


def random_bytes(count):
    """Bytes of noise drawn from the case's seed (printed when it fails)."""
    return random.Random(drive.SEED).randbytes(count)


@pytest.fixture(scope="session")
def player(work_dir, game_binary, x_servers):
    return Player(work_dir, game_binary, x_servers().env())


# ---- the cases: how the scratch folder is spoilt, and what must follow ---------------


def remove(*names):
    def setup(folder, player):
        for name in names:
            (folder / "data" / name).unlink()
    return setup


def remove_data(folder, player):
    shutil.rmtree(folder / "data")


def data_read_only(folder, player):
    (folder / "data" / "rekord.dat").write_text("-1 -1 -1 ")
    (folder / "data" / "statistics.dat").write_text("3 4 5 ")
    player.own(folder)
    for path in (folder / "data").iterdir():
        path.chmod(0o444)
    (folder / "data").chmod(0o555)
    # Read-only for the one who plays, or the case tests nothing.
    probe = folder / "data" / "probe"
    writable = player.run("touch", probe) == 0 or player.run("sh", "-c", ": >> '%s'" % (folder / "data/rekord.dat")) == 0
    assert not writable, "data/ is writable for uid %d after chmod" % player.id()


def fill_results(make):
    """Both result files filled with make()'s bytes."""
    def setup(folder, player):
        for name in RESULT_FILES:
            (folder / name).write_bytes(make())
    return setup


FIFTY_MB = 52428800


def write_results(record, statistics):
    def setup(folder, player):
        (folder / "data" / "rekord.dat").write_text(record)
        (folder / "data" / "statistics.dat").write_text(statistics)
    return setup


def result_directories(folder, player):
    (folder / "data" / "rekord.dat" / "inside").mkdir(parents=True)
    (folder / "data" / "statistics.dat").mkdir()


def log_directory(missing):
    def setup(folder, player):
        (folder / "error_log.txt").mkdir()
        remove(missing)(folder, player)
    return setup


def log_read_only(folder, player):
    log = folder / "error_log.txt"
    log.write_text("12:00:00 Brak pliku: data/old.png\n")
    log.chmod(0o444)
    remove("rura.png")(folder, player)
    # The player may save results in data/, but not touch the log.
    player.own(folder / "data")
    assert player.run("sh", "-c", ": >> '%s'" % log) != 0, "error_log.txt is writable for uid %d after chmod" % (
        player.id())


# setup(folder, player) spoils the scratch folder. log_start: what the log
# holds once the menu shows (None: no menu, the game must stop for want of its
# font); log_game: what it holds after the game (or the stop). written: result
# files the game must have saved, with the pattern they match; kept: paths
# that must be as they were. as_player: run by the unprivileged player.
Fault = namedtuple("Fault", "setup log_start log_game written kept as_player", defaults=({}, (), False))
STATISTICS_SAVED = {"data/statistics.dat": r"[0-9]+ 0 0 "}
FAULTS = [
    pytest.param(Fault(remove("Arial.ttf"), None, "Arial.ttf"), id="no data/Arial.ttf"),
    *(pytest.param(Fault(remove(name), LOGGED_AT_START[name], LOGGED_BY_GAME[name], STATISTICS_SAVED),
                   id="no data/%s" % name) for name in MEDIA[1:]),
    pytest.param(Fault(remove(*MEDIA), None, "Arial.ttf"), id="no media file at all"),
    pytest.param(Fault(remove_data, None, "Arial.ttf", kept=["data"]), id="no data/ at all"),
    # The game would have saved both (a record above -1, a total): it couldn't.
    pytest.param(Fault(data_read_only, NONE, NONE, kept=RESULT_FILES, as_player=True), id="data/ read-only"),
    pytest.param(Fault(fill_results(bytes), NONE, NONE, STATISTICS_SAVED), id="result files empty"),
    pytest.param(Fault(fill_results(lambda: (b"123456 7 " * (FIFTY_MB // 9 + 1))[:FIFTY_MB]), NONE, NONE,
                       {"data/statistics.dat": r"[0-9]+ 7 123456 "}), id="result files 50 MB of digits, blanks"),
    pytest.param(Fault(fill_results(lambda: b"9" * FIFTY_MB), NONE, NONE, {"data/statistics.dat": drive.RESULT}),
                 id="result files one 50 MB number"),
    pytest.param(Fault(fill_results(lambda: random_bytes(FIFTY_MB)), NONE, NONE, {"data/statistics.dat": drive.RESULT}),
                 id="result files 50 MB of random bytes"),
    pytest.param(Fault(fill_results(lambda: random_bytes(4096)), NONE, NONE, {"data/statistics.dat": drive.RESULT}),
                 id="result files 4 KiB of random bytes"),
    # Any score of a short game beats a record of -5; the total adds to -100.
    pytest.param(Fault(write_results("-5 -6 -7 ", "-100 -2 -3 "), NONE, NONE,
                       {"data/rekord.dat": r"-?[0-9]+ -6 -7 ", "data/statistics.dat": r"-?[0-9]+ -2 -3 "}),
                 id="result files negative"),
    pytest.param(Fault(result_directories, NONE, NONE, kept=RESULT_FILES), id="result files are directories"),
    pytest.param(Fault(log_directory("rura.png"), DIR, DIR, STATISTICS_SAVED),
                 id="error_log.txt a directory, no rura.png"),
    pytest.param(Fault(log_directory("Arial.ttf"), None, DIR), id="error_log.txt a directory, no font"),
    pytest.param(Fault(log_read_only, KEEP, KEEP, STATISTICS_SAVED, as_player=True),
                 id="error_log.txt read-only, no rura.png"),
]


# ---- what the game leaves ----------------------------------------------------------


def snapshot(folder):
    before = {name: describe(folder / name) for name in RESULT_FILES + ["error_log.txt", "data"]}
    before["listing"] = listing(folder)
    return before


def listing(folder):
    data = folder / "data"
    return set(os.listdir(data)) if data.is_dir() else set()


def check_log(folder, before, expected, when):
    log = folder / "error_log.txt"
    now = describe(log)
    if expected == NONE:
        assert now == "absent", "error_log.txt %s is %r, expected none" % (
            when, read_exact(log) if log.is_file() else now)
    elif expected == KEEP:
        assert now == before["error_log.txt"], "error_log.txt changed %s (%s)" % (when, now)
    elif expected == DIR:
        assert now.startswith("dir"), "error_log.txt %s is no longer a directory (%s)" % (when, now)
    else:
        problem = drive.log_problem(log, "data/" + expected)
        assert problem is None, "%s %s" % (when, problem)


def check_results(folder, before):
    """A result file is as it was, or a whole save; a history of games, if the
    game added one, is whole lines; nothing else appeared in data/ (no
    temporary file left behind)."""
    for name in RESULT_FILES:
        now = describe(folder / name)
        if now == before[name]:
            continue
        assert now.startswith("file"), "%s was %r, now %r" % (name, before[name], now)
        text = read_exact(folder / name)
        assert re.fullmatch(drive.RESULT, text), "%s written as %r" % (name, text[:60])
    history = folder / "data" / "history.dat"
    if "history.dat" not in before["listing"] and history.is_file():
        text = read_exact(history)
        assert re.fullmatch(r"(\d+ [123] -?\d+ \d+\n)+", text), "history.dat written as %r" % text[:60]
    # .lock: the lock file every change of a player's file takes; replays/:
    # the games played, whole files only.
    extra = listing(folder) - before["listing"] - {"rekord.dat", "statistics.dat", "history.dat", ".lock", "replays"}
    assert not extra, "left in data/: %s" % " ".join(sorted(extra))
    replays = folder / "data" / "replays"
    if "replays" not in before["listing"] and replays.is_dir():
        left = sorted(path.name for path in replays.iterdir() if not path.name.endswith(".replay"))
        assert not left, "left in data/replays/: %s" % " ".join(left)


def log_summary(folder):
    log = folder / "error_log.txt"
    now = describe(log)
    if now.startswith("file"):
        named = re.search(r"Brak pliku: (.*)\n\Z", read_exact(log))
        return named[1] if named else "kept"
    return {"absent": "none"}.get(now, "a directory" if now.startswith("dir") else now)


def result_summary(folder, before, name):
    path = folder / "data" / name
    now = describe(path)
    if now == before["data/" + name]:
        if now.startswith("file"):
            return "%s kept (%d B)" % (name, path.stat().st_size)
        return {"absent": "%s none" % name}.get(now, "%s kept (dir)" % name if now.startswith("dir") else name + " kept")
    return "%s %r" % (name, read_exact(path)) if path.is_file() else "%s %s" % (name, now)


# ---- running the game ----------------------------------------------------------------------


def with_menu(screen, game, folder, fault, before, row):
    """Waits for the menu, plays a short Realistic game (Play, a second,
    Escape's release) and leaves the menu with Escape. The log is removed
    before Play, so what is there afterwards was written by the game's board
    and pipe."""
    screen.park()
    assert wait_until(10, views.menu_shown, screen), "no menu"
    row["log at start"] = log_summary(folder)
    check_log(folder, before, fault.log_start, "at start")
    log = folder / "error_log.txt"
    if log.is_file() and fault.log_start != KEEP:
        log.unlink()
    screen.click(layout.PLAY)
    screen.park()
    assert wait_until(5, views.menu_gone, screen), "no game after clicking Play"
    time.sleep(1)
    screen.press("Escape")
    assert wait_until(5, views.menu_shown, screen), "no menu after Escape's release in the game"
    screen.press("Escape")
    status = game.wait_exit(10)
    row["exit"] = drive.status_text(status)
    assert status is not None, "still running 10 s after Escape in the menu"
    assert status == 0, "exit status %s after Escape in the menu" % row["exit"]
    check_log(folder, before, fault.log_game, "after the game")
    ours = drive.own_stderr_lines(folder)
    assert not ours, "complained on stderr: " + ours[0]


def without_font(run_to_end, folder, fault, before, row):
    """The game without its font: it must say so once on stderr and end with 1."""
    status = run_to_end(folder)
    row["exit"] = drive.status_text(status)
    assert status == 1, "exit status %s, expected 1" % row["exit"]
    ours = drive.own_stderr_lines(folder)
    assert len(ours) == 1, "%d stderr lines of ours, expected 1" % len(ours)
    check_log(folder, before, fault.log_game, "at exit")


@pytest.mark.parametrize("fault", FAULTS)
def test_fault(fault, screen, scratch, start, run_to_end, player, note):
    fault.setup(scratch, player)
    before = snapshot(scratch)
    row = {"exit": "-", "log at start": "-"}
    game = None
    try:
        if fault.log_start is None:
            without_font(run_to_end, scratch, fault, before, row)
        else:
            options = {"binary": player.binary, "prefix": player.prefix} if fault.as_player else {}
            game = start(scratch, **options)
            assert game.show(), "no window titled Drizzlet"
            with_menu(screen, game, scratch, fault, before, row)
        for name, pattern in fault.written.items():
            now = describe(scratch / name)
            assert now != before[name], "%s not written" % name
            assert now.startswith("file"), "%s is now %r" % (name, now)
            text = read_exact(scratch / name)
            assert re.fullmatch(pattern, text), "%s is %r, expected to match %s" % (name, text, pattern)
        for name in fault.kept:
            assert describe(scratch / name) == before[name], "%s was %r, now %r" % (
                name, before[name], describe(scratch / name))
        check_results(scratch, before)
    finally:
        if game and row["exit"] == "-" and not game.running():
            row["exit"] = drive.status_text(game.process.returncode)
        note("exit %s; log at start %s, at the end %s; %s; %s" % (
            row["exit"], row["log at start"], log_summary(scratch), result_summary(scratch, before, "statistics.dat"),
            result_summary(scratch, before, "rekord.dat")))


# ---- a kill in the middle of a save ------------------------------------------------


def whole_save(path):
    """The n of a file that is one whole save of the hammer: "n -3n n*n%100003 "."""
    text = read_exact(path)
    values = drive.result_values(path)
    assert values, "%r is not three values each followed by one blank" % text
    first, second, third = values
    assert second == -3 * first and third == first * first % 100003, "%r mixes values of different saves" % text
    return first


def history_lines(path):
    """The hammer's games in data/history.dat, oldest first, as (n, line):
    every line is one of the hammer's, whole, but for a last line without its
    newline (a kill in the middle of a write), which must be the start of one."""
    if not path.exists():
        return []
    lines = path.read_bytes().split(b"\n")
    torn = lines.pop()
    games = []
    for line in lines:
        match = re.fullmatch(rb"(\d+) ([123]) (-?\d+) (\d+)", line)
        assert match, "history line %r is damaged" % line
        n = int(match[1])
        expected = "%d %d %d %d" % (n, n % 3 + 1, n * 7919 % 200001 - 100000, n % 3600)
        assert line.decode() == expected, "history line %r mixes values (expected %r)" % (line, expected)
        games.append((n, line.decode()))
    assert not torn or re.fullmatch(rb"\d+( [123]?( -?\d*( \d*)?)?)?", torn), "a last line %r of no game" % torn
    return games


def check_history_kept(before, now, kill):
    """Every game seen at the last kill is still there, in order, unless its
    mode is now at the thousand games kept and it is older than all of them."""
    kept = {line for _, line in now}
    first_of_mode = {}
    count_of_mode = {}
    for n, line in now:
        mode = n % 3 + 1
        first_of_mode.setdefault(mode, n)
        count_of_mode[mode] = count_of_mode.get(mode, 0) + 1
    for n, line in before:
        if line in kept:
            continue
        mode = n % 3 + 1
        assert count_of_mode.get(mode) == 1000 and n < first_of_mode[mode], \
            "kill %d: the history lost the whole line %r" % (kill, line)
    still = [line for _, line in before if line in kept]
    seen = set(still)
    assert still == [line for _, line in now if line in seen], "kill %d: history lines changed order" % kill


def test_save_kills(work_dir, game_binary, note):
    """drizzlet_save_hammer saves data/rekord.dat in a loop through the game's
    own save (temporary file beside it, fsync, rename), adds a line to
    data/history.dat after each save (one appending write, fsync; in the
    second half of the kills the history is full, and each game rewrites it
    trimmed, whole), and is killed with SIGKILL after a random 0-30 ms, again
    and again in the same folder. After every kill data/rekord.dat must be absent (only before the
    first save ever) or one whole save, and every history line whole at the
    kill before must still be there and whole. Temporary files a kill leaves
    behind may stay, but must never stand in for the result file."""
    hammer = game_binary.parent / "drizzlet_save_hammer"
    assert os.access(hammer, os.X_OK), "no hammer at %s (run scripts/build first)" % hammer
    kills = int(os.environ.get("DRIZZLET_SAVE_KILLS", "200"))
    # Each run saves from a value of its own (100000 apart), so a file tells
    # whose save it is; the hammer takes first values up to 200000000.
    assert 1 <= kills <= 2000
    folder = drive.open_dir(work_dir, "save-kills-")
    (folder / "data").mkdir()
    result = folder / "data" / "rekord.dat"

    def save(first, *count):
        return subprocess.run([hammer, str(first), *map(str, count)], cwd=folder).returncode

    def saved_replay(kill):
        """The seed of the replay saved last, None when there is none yet;
        fails the case when it does not read whole."""
        read = subprocess.run([hammer, "replay"], cwd=folder, capture_output=True, text=True)
        assert read.returncode == 0, "kill %d: the replay is not whole: %s" % (kill, read.stderr.strip())
        return None if read.stdout.strip() == "absent" else int(read.stdout)

    # First, without a kill: 50 saves end with the 50th.
    history = folder / "data" / "history.dat"
    assert save(7, 50) == 0, "the hammer failed to save 50 times"
    assert whole_save(result) == 56, "after 50 saves from 7"
    assert [n for n, _ in history_lines(history)] == list(range(7, 57)), "50 history lines from 7"
    assert saved_replay(0) == 56, "the replay after 50 saves from 7"
    result.unlink()
    history.unlink()
    (folder / "data" / "replays" / "hammer.replay").unlink()

    # The kill times are drawn from a seed that is printed, the case's own
    # unless DRIZZLET_KILL_SEED gives another, so a failure can be played again.
    seed = int(os.environ.get("DRIZZLET_KILL_SEED", str(drive.SEED)))
    dice = random.Random(seed)
    print("save kills: DRIZZLET_KILL_SEED=%d" % seed)
    started = time.monotonic()
    checked = absent = this_run = earlier_run = replays = 0
    games = []
    for kill in range(1, kills + 1):
        first = kill * 100000
        if kill == kills // 2 + 1:
            # From here on the history holds a thousand games of each mode, so
            # every game added writes the file anew, trimmed, instead of
            # appending a line: that is killed too.
            history.write_text("".join("%d %d %d %d\n" % (n, n % 3 + 1, n * 7919 % 200001 - 100000, n % 3600)
                                       for n in range(1, 3001)))
            games = history_lines(history)
        hammering = subprocess.Popen([hammer, str(first)], cwd=folder)
        time.sleep(dice.randint(0, 30) / 1000)
        hammering.kill()
        status = hammering.wait()
        # Anything but the kill means the hammer stopped by itself (a failed save).
        assert status == -9, "kill %d: the hammer ended with status %s before the kill" % (kill, status)
        now = history_lines(history)
        check_history_kept(games, now, kill)
        games = now
        replay = saved_replay(kill)
        if replay is not None:
            replays += 1
            assert replay < first + 100000, "kill %d: the replay is of no save made" % kill
        if not result.exists() and not result.is_symlink():
            assert checked == 0, "kill %d: data/rekord.dat is gone after an earlier save" % kill
            absent += 1
            continue
        assert result.is_file() and not result.is_symlink(), "kill %d: data/rekord.dat is not a regular file" % kill
        value = whole_save(result)
        checked += 1
        # Whose save it is: this run's (killed in its loop) or an earlier one's
        # (killed before its first save was through).
        if value >= first:
            this_run += 1
        else:
            earlier_run += 1
    names = os.listdir(folder / "data")
    leftover = fnmatch.filter(names, ".rekord.dat.??????") + fnmatch.filter(names, ".history.dat.??????")
    others = set(names) - set(leftover) - {"rekord.dat", "history.dat", ".lock", "replays"}
    replay_names = os.listdir(folder / "data" / "replays")
    replay_leftovers = fnmatch.filter(replay_names, ".hammer.replay.??????")
    assert set(replay_names) - set(replay_leftovers) <= {"hammer.replay"}, "unexpected files in data/replays/: %s" % (
        " ".join(sorted(replay_names)))
    assert replays > 0, "%d kills, and no replay was ever through" % kills
    assert not others, "unexpected files in data/: %s" % " ".join(sorted(others))
    assert checked > 0, "%d kills, and no save was ever through" % kills
    # The leftovers get in the way of no later save.
    assert save(5, 3) == 0, "the hammer failed to save beside %d leftovers" % len(leftover)
    assert whole_save(result) == 7, "3 saves from 5 beside the leftovers"
    assert games, "%d kills, and no history line was ever through" % kills
    note("seed %d: %d kills in %.0f s, %d files checked (whole: %d from the killed run, %d from an earlier run), absent %d "
         "times before the first save, %d temporary files left; %d history lines whole at the end; the replay whole "
         "after %d kills, %d of its temporaries left" % (
             seed, kills, time.monotonic() - started, checked, this_run, earlier_run, absent, len(leftover), len(games),
             replays, len(replay_leftovers)))


def test_stale_save_leftovers_go_at_start(scratch, launch, screen, note):
    """Temporary files that killed saves left in data/ are removed when the
    game starts if older than ten minutes; younger ones (another copy of the
    game may be saving) and every other file stay."""
    expected = drive.plant_save_leftovers(scratch / "data")
    game = launch(scratch)
    views.wait_for_menu(screen)
    screen.press("Escape")
    assert game.wait_exit(5) == 0, "no clean exit after Escape in the menu"
    left = {name: (scratch / "data" / name).exists() for name in expected}
    assert left == expected
    note("%d old temporary files removed, %d other files kept" % (
        sum(not stays for stays in expected.values()), sum(expected.values())))


# ---- no display ------------------------------------------------------------------------


@pytest.mark.parametrize("display", [None, ":999"], ids=["DISPLAY unset", "DISPLAY of no server"])
def test_without_a_display_one_line_says_so_and_the_status_is_1(scratch, game_binary, game_env, display):
    env = {name: value for name, value in {**os.environ, **game_env}.items() if name != "DISPLAY"}
    if display:
        env["DISPLAY"] = display
    status = drive.run_to_end(scratch, game_binary, env)
    assert status == 1, "exit status %s without a display" % drive.status_text(status)
    lines = drive.own_stderr_lines(scratch)
    assert len(lines) == 1 and "no display" in lines[0] and "xvfb-run" in lines[0], lines
    assert not (scratch / "data" / "statistics.dat").exists(), "results written without a game"
