"""The Windows build played under Wine: the zip that scripts/release-windows
packs, unpacked into a scratch folder as a player would, and its drizzlet.exe
started under Wine on the suite's Xvfb with real input; and the installer
beside the zip, run silently.

The player's files go to %APPDATA%\\Drizzlet in Wine's folder (Wine sets
%APPDATA% itself, so the cases empty that folder before and after each run).

    DRIZZLET_WIN_ZIP=build-win/drizzlet-1.1-windows-x86_64.zip \\
        /usr/bin/python3 -m pytest tests/drive/test_windows.py

Without DRIZZLET_WIN_ZIP the cases are skipped (scripts/test's Windows stage
sets it). Wine keeps its own folder in $WINEPREFIX, by default
build-win/wine; a fresh one is made on first use.
"""

import os
import re
import shutil
import subprocess
import zipfile
from pathlib import Path

import pytest

import drive
import home_check
import layout
import views
from drive import read_exact, wait_until
from helpers import best_table_full, expect_exit, quit_from_menu

ZIP = os.environ.get("DRIZZLET_WIN_ZIP")
VERSION = re.search(r"drizzlet-(.+)-windows-x86_64\.zip$", ZIP)[1] if ZIP else ""
TOP = "drizzlet-%s" % VERSION
SETUP = ZIP[:-len(".zip")] + "-setup.exe" if ZIP else ""
# The test helper that holds a file as a virus scanner would.
HOLD_FILE = Path(ZIP).parent / "hold_file.exe" if ZIP else None
ICON = Path(os.environ.get("DRIZZLET_WIN_ICON") or drive.ROOT / "packaging" / "windows" / "drizzlet.ico")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Drizzlet"
pytestmark = pytest.mark.skipif(not ZIP, reason="the Windows zip is tested in scripts/test's Windows stage "
                                                "(DRIZZLET_WIN_ZIP=path/to/zip)")

OBJDUMP = "x86_64-w64-mingw32-objdump"
# DLLs every Windows has; the game may need no other but the OpenAL32.dll
# beside it.
SYSTEM_DLLS = {"advapi32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "opengl32.dll",
               "shell32.dll", "user32.dll", "winmm.dll"}
LANGUAGES = [line.strip() for line in read_exact(drive.ROOT / "po" / "LINGUAS").splitlines()
             if re.fullmatch(r"[a-zA-Z_@]+", line.strip())]
MEDIA = sorted(path.name for path in (drive.ROOT / "data").iterdir() if not drive.is_player_file("data/" + path.name))
LICENCES = ["README.txt", "Arial.ttf-font.txt", "SFML.txt", "FreeType.txt", "libogg.txt", "libvorbis.txt",
            "FLAC.txt", "OpenAL-Soft.txt", "Drizzlet.txt"]


# ---- Wine -------------------------------------------------------------------------


@pytest.fixture(scope="module")
def wine(x_servers):
    """The environment of a Windows program, on top of the display's: a Wine
    prefix of its own (made once), no Mono or Gecko installers, no debug
    chatter, OpenAL Soft's null sound device."""
    prefix = Path(os.environ.get("WINEPREFIX") or drive.ROOT / "build-win" / "wine")
    # winemenubuilder off: nothing in the tester's home (menus, icons, file types).
    env = {"WINEPREFIX": str(prefix), "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
           "ALSOFT_DRIVERS": "null"}
    if not (prefix / "system.reg").exists():
        subprocess.run(["wineboot", "-i"], env=x_servers().env(env), check=True, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    settle(x_servers().env(env))
    return env


def users_folder(wine):
    """The Windows user's own folder in Wine's prefix (C:\\users\\<name>)."""
    users = Path(wine["WINEPREFIX"]) / "drive_c" / "users"
    found = [path for path in users.iterdir() if path.name != "Public" and (path / "AppData").is_dir()]
    assert len(found) == 1, "no single user in %s: %s" % (users, found)
    return found[0]


@pytest.fixture
def user_folder(wine):
    """%APPDATA%\\Drizzlet, where the game keeps the player's files: gone
    before and after the case."""
    folder = users_folder(wine) / "AppData" / "Roaming" / "Drizzlet"
    if folder.exists():
        drive.remove_tree(folder)
    yield folder
    if folder.exists():
        drive.remove_tree(folder)


def settle(env):
    """Waits for Wine's server to end. One still tied to an earlier run now
    and then makes the next window fail with "Invalid window handle"."""
    subprocess.run(["wineserver", "-w"], env=env, timeout=60, check=False)


@pytest.fixture
def unpacked(new_scratch):
    """unpacked(): a fresh folder holding what the zip holds."""

    def make():
        folder = new_scratch()
        drive.remove_tree(folder / "data")
        with zipfile.ZipFile(ZIP) as archive:
            archive.extractall(folder)
        return folder / TOP

    return make


@pytest.fixture
def play(screen, x_server, wine, user_folder):
    """play(folder, cwd=folder): its drizzlet.exe started under Wine in the
    working folder cwd, the window shown at the screen's top-left corner. A
    start that fails with "Invalid window handle" is tried once more. Games
    still running afterwards are stopped."""
    games = []

    def begin(folder, cwd=None, shortcut=None, env=None):
        cwd = cwd or folder
        env = {**wine, **(env or {})}
        for attempt in (1, 2):
            if shortcut:
                # Started as the Start menu starts it: through the shortcut.
                game = drive.Game(screen, cwd, shortcut, env, prefix=("wine", "start", "/wait", "/unix"))
            else:
                game = drive.Game(screen, cwd, folder / "drizzlet.exe", env, prefix=("wine",))
            games.append(game)
            if game.show(timeout=60):
                assert wait_until(10, lambda: screen.at_top_left(game.window)), "the window stays away from the top-left corner"
                return game
            game.stop()
            settle(x_server.env(wine))
            errors = read_exact(cwd / "stderr.txt")
            if attempt == 2 or "Invalid window handle" not in errors:
                pytest.fail("no window titled Drizzlet; stderr: %s" % errors[-2000:])
        return None

    yield begin
    screen.release_input()
    for game in games:
        game.stop()
    settle(x_server.env(wine))


def run_to_end(folder, x_server, wine, cwd=None):
    """drizzlet.exe run where it should end by itself; its exit status."""
    env = x_server.env(wine)
    status = drive.run_to_end(cwd or folder, folder / "drizzlet.exe", env, timeout=60, prefix=("wine",))
    settle(env)
    return status


# ---- the zip ------------------------------------------------------------------------


def test_the_zip_holds_the_game_its_dll_media_licences_and_a_readme_in_one_folder():
    with zipfile.ZipFile(ZIP) as archive:
        everything = archive.namelist()
        names = {name for name in everything if not name.endswith("/")}
        readme = archive.read(TOP + "/README.txt").decode("ascii")
    assert {name.split("/")[0] for name in everything} == {TOP}
    expected = {"drizzlet.exe", "OpenAL32.dll", "README.txt"}
    expected |= {"data/" + name for name in MEDIA} | {"licenses/" + name for name in LICENCES}
    expected |= {"locale/%s/LC_MESSAGES/drizzlet.mo" % language for language in LANGUAGES}
    expected = {TOP + "/" + name for name in expected}
    assert names == expected, "missing: %s; more: %s" % (sorted(expected - names), sorted(names - expected))
    assert "drizzlet.exe" in readme and "\r\n" in readme
    assert "%APPDATA%\\Drizzlet\\data" in readme and "portable.txt" in readme and "setup.exe" in readme
    # What the game is now: every sound muted by M, the options and the history.
    assert "M mutes every sound" in readme and "Options:" in readme and "history" in readme


def ico_images(path):
    """The images of a .ico file: (width, height, bytes) of each."""
    data = path.read_bytes()
    count = int.from_bytes(data[4:6], "little")
    images = []
    for i in range(count):
        entry = data[6 + 16 * i:22 + 16 * i]
        size, offset = int.from_bytes(entry[8:12], "little"), int.from_bytes(entry[12:16], "little")
        images.append((entry[0] or 256, entry[1] or 256, data[offset:offset + size]))
    return images


def test_the_exe_carries_its_icon_version_details_and_manifest(unpacked):
    exe = (unpacked() / "drizzlet.exe").read_bytes()
    images = ico_images(ICON)
    assert {width for width, _, _ in images} >= {16, 32, 48, 256}, "the icon lacks sizes: %s" % images
    for width, height, image in images:
        assert image in exe, "the %dx%d icon is not in drizzlet.exe" % (width, height)
    for key, value in [("ProductName", "Drizzlet"), ("FileVersion", VERSION), ("OriginalFilename", "drizzlet.exe")]:
        assert key.encode("utf-16-le") in exe and value.encode("utf-16-le") in exe, key
    manifest = re.search(rb"<assembly.*?</assembly>", exe, re.S)
    assert manifest, "no manifest in drizzlet.exe"
    assert b"PerMonitorV2" in manifest[0] and b">true/pm<" in manifest[0]
    assert b"<activeCodePage" in manifest[0] and b">UTF-8<" in manifest[0]
    assert b'level="asInvoker"' in manifest[0]


@pytest.mark.parametrize("name", ["drizzlet.exe", "OpenAL32.dll"])
def test_the_programs_need_only_system_dlls_and_the_game_opens_no_console(unpacked, name):
    headers = subprocess.run([OBJDUMP, "-p", str(unpacked() / name)], stdout=subprocess.PIPE, text=True,
                             check=True).stdout
    assert re.search(r"^Magic\s+020b\s+\(PE32\+\)", headers, re.M), "%s is no 64-bit Windows program" % name
    imports = {dll.lower() for dll in re.findall(r"DLL Name: (\S+)", headers)}
    if name == "drizzlet.exe":
        assert "openal32.dll" in imports
        imports.discard("openal32.dll")
        assert re.search(r"^Subsystem\s+00000002\s+\(Windows GUI\)", headers, re.M), "drizzlet.exe opens a console"
        # Started from a console, it answers there: it joins its parent's console.
        assert re.search(r"^\s+\w+\s+\d+\s+AttachConsole$", headers, re.M), "drizzlet.exe never attaches to a console"
    # No MinGW runtime DLL (libstdc++, libgcc, winpthread): linked in.
    assert imports <= SYSTEM_DLLS, "%s needs %s" % (name, sorted(imports - SYSTEM_DLLS))


# ---- the game under Wine ------------------------------------------------------------------


def test_the_window_shows_the_menu_and_escape_ends_it_with_status_0(unpacked, play, screen, work_dir, note,
                                                                    user_folder):
    folder = unpacked()
    game = play(folder)
    assert game.window_name() == "Drizzlet"
    assert game.window_size() == (layout.WIDTH, layout.HEIGHT)
    views.wait_for_menu(screen, seconds=20, what="no menu under Wine")
    shot = work_dir / "windows-menu.png"
    screen.last_shot.save(shot)
    quit_from_menu(screen, game, timeout=30)
    for log in (folder / "error_log.txt", user_folder / "error_log.txt"):
        assert not log.exists(), "error_log.txt written: %r" % read_exact(log)
    note('400x600 "Drizzlet", menu shown (%s), Escape quits with 0' % shot)


def slow_pipe(data):
    """The pipe's first drop only comes after ten minutes, so a game ends with score 0."""
    tuning = read_exact(data / "config.dat").replace("startSpawnInterval 1.0", "startSpawnInterval 600")
    (data / "config.dat").write_bytes(tuning.encode("latin-1"))


def files_in(folder):
    return sorted(str(path.relative_to(folder)) for path in folder.rglob("*") if path.is_file())


def test_started_elsewhere_it_plays_and_saves_into_the_user_folder_after_copying_the_old_results(
        unpacked, play, screen, new_scratch, user_folder):
    folder = unpacked()
    data = folder / "data"
    # Totals of earlier games beside the exe, written by hand one per line:
    # the first start copies them into the user folder.
    (data / "statistics.dat").write_bytes(b"5\r\n7\r\n9\r\n")
    slow_pipe(data)
    elsewhere = new_scratch()
    drive.remove_tree(elsewhere / "data")
    game = play(folder, cwd=elsewhere)
    views.play_and_leave(screen, patience=10)
    assert read_exact(user_folder / "data" / "statistics.dat") == "5 7 9 "
    assert not (user_folder / "data" / "rekord.dat").exists(), "record file created"
    # The game's line in the history, appended as bytes: no CR before the newline.
    history = (user_folder / "data" / "history.dat").read_bytes()
    assert re.fullmatch(rb"\d+ [123] 0 \d+\n", history), "history.dat is %r" % history
    quit_from_menu(screen, game, timeout=30)
    assert read_exact(data / "statistics.dat") == "5\r\n7\r\n9\r\n", "the results beside the exe changed"
    assert files_in(elsewhere) == ["stderr.txt", "stdout.txt"], "the game wrote into its working folder"
    assert not [name for name in files_in(user_folder) if "/." in name and not name.endswith("/.lock")], \
        "a save left its temporary file"

    # The copy is made once: results beside the exe no longer count.
    (data / "statistics.dat").write_bytes(b"100 100 100 ")
    game = play(folder, cwd=elsewhere)
    views.play_and_leave(screen, patience=10)
    quit_from_menu(screen, game, timeout=30)
    assert read_exact(user_folder / "data" / "statistics.dat") == "5 7 9 "


# Wine names Unix files in the locale's character set: a Windows folder of
# Polish letters wants a UTF-8 one, as every desktop Linux has.
UTF8 = {"LANG": "C.UTF-8"}


def test_a_polish_named_portable_folder_holds_the_results(unpacked, play, screen, new_scratch, user_folder):
    """The zip unpacked into "Gry Łódź — Michał" with portable.txt: the game
    starts from there and keeps its results beside itself."""
    folder = unpacked()
    polish = folder.parent / "Gry Łódź — Michał"
    folder.rename(polish)
    (polish / "portable.txt").write_bytes(b"")
    slow_pipe(polish / "data")
    game = play(polish, cwd=new_scratch(), env=UTF8)
    views.play_and_leave(screen, patience=10)
    quit_from_menu(screen, game, timeout=30)
    assert read_exact(polish / "data" / "statistics.dat") == "0 0 0 "
    assert re.fullmatch(r"\d+ 1 0 \d+\r?\n", read_exact(polish / "data" / "history.dat"))
    assert not user_folder.exists(), "a user folder was made: %s" % files_in(user_folder)


def test_the_end_of_the_windows_session_stores_the_game_in_progress(unpacked, play, screen, x_server, wine,
                                                                    user_folder, note):
    """wineboot --end-session asks every window as Windows does at log-off
    (WM_QUERYENDSESSION, then WM_ENDSESSION): the game under way is stored
    before the program is ended."""
    folder = unpacked()
    slow_pipe(folder / "data")
    game = play(folder)
    views.wait_for_menu(screen, seconds=20, what="no menu under Wine")
    screen.click(layout.PLAY)
    screen.park()
    assert wait_until(10, views.game_now, screen), "no game after clicking Play"
    subprocess.run(["wineboot", "--end-session"], env=x_server.env(wine), timeout=120, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    assert wait_until(30, lambda: not game.running()), "the game still runs after the session ended"
    history = user_folder / "data" / "history.dat"
    assert history.exists(), "no history line after the session ended: %s" % files_in(user_folder)
    assert re.fullmatch(r"\d+ 1 0 \d+\r?\n", read_exact(history)), read_exact(history)
    assert read_exact(user_folder / "data" / "statistics.dat") == "0 0 0 "
    note("ended by wineboot --end-session mid-game: %r" % read_exact(history))


def test_portable_txt_keeps_the_players_files_beside_the_exe(unpacked, play, screen, new_scratch, user_folder):
    folder = unpacked()
    (folder / "portable.txt").write_bytes(b"")
    slow_pipe(folder / "data")
    elsewhere = new_scratch()
    game = play(folder, cwd=elsewhere)
    views.play_and_leave(screen, patience=10)
    quit_from_menu(screen, game, timeout=30)
    assert read_exact(folder / "data" / "statistics.dat") == "0 0 0 "
    assert not user_folder.exists(), "a user folder was made: %s" % files_in(user_folder)


def test_a_read_only_exe_folder_still_saves_into_the_user_folder(unpacked, play, screen, user_folder):
    folder = unpacked()
    slow_pipe(folder / "data")
    before = files_in(folder)
    for path in [folder, *folder.rglob("*")]:
        path.chmod(0o555 if path.is_dir() else 0o444)
    cwd = folder.parent
    game = play(folder, cwd=cwd)
    views.play_and_leave(screen, patience=10)
    quit_from_menu(screen, game, timeout=30)
    assert read_exact(user_folder / "data" / "statistics.dat") == "0 0 0 "
    assert files_in(folder) == before, "the game wrote beside the exe"


def test_only_stale_temporary_files_of_saves_go_at_start(unpacked, play, screen, user_folder):
    folder = unpacked()
    (user_folder / "data").mkdir(parents=True)
    expected = drive.plant_save_leftovers(user_folder / "data")
    game = play(folder)
    quit_from_menu(screen, game, timeout=30)
    left = {name: (user_folder / "data" / name).exists() for name in expected}
    assert left == expected


def test_without_its_font_the_game_logs_it_and_ends_with_status_1(unpacked, x_server, wine, user_folder,
                                                                  new_scratch):
    folder = unpacked()
    (folder / "data" / "Arial.ttf").unlink()
    elsewhere = new_scratch()
    # Its error stream goes to a file: no message box holds it up.
    status = run_to_end(folder, x_server, wine, cwd=elsewhere)
    assert status == 1, "exit status %s without data/Arial.ttf" % status
    assert not (elsewhere / "error_log.txt").exists() and not (folder / "error_log.txt").exists()
    log = read_exact(user_folder / "error_log.txt")
    # A text file on Windows: the line ends in CR LF.
    assert re.fullmatch(drive.LOG_TIME + r" Brak pliku: data/Arial\.ttf\r\n", log), log


def test_started_without_an_error_stream_the_missing_font_is_also_told_in_a_message_box(
        unpacked, screen, x_server, wine, user_folder, new_scratch):
    folder = unpacked()
    (folder / "data" / "Arial.ttf").unlink()
    env = x_server.env(wine)
    # As Explorer starts it: "start" gives it no console and no error stream.
    cwd = new_scratch()
    game = subprocess.Popen(["wine", "start", "/wait", "/unix", str(folder / "drizzlet.exe")], cwd=cwd, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        box = []
        assert wait_until(60, lambda: box.extend(screen.xdotool("search", "--name", "^Drizzlet$",
                                                                check=False).split()) or box), "no message box"
        assert game.poll() is None, "the game ended before the box was answered"
        assert read_exact(user_folder / "error_log.txt").endswith("Brak pliku: data/Arial.ttf\r\n")
        screen.xdotool("windowfocus", box[0], check=False)
        screen.xdotool("key", "--window", box[0], "Return", check=False)
        assert game.wait(timeout=30) == 1
    finally:
        if game.poll() is None:
            game.kill()
        settle(env)


# ---- a result file another program holds --------------------------------------------


class Holder:
    """hold_file.exe holding a file of the user folder for some seconds; the
    case goes on once the file is held."""

    def __init__(self, wine, env, path, seconds):
        windows_path = "C:\\" + str(path.relative_to(Path(wine["WINEPREFIX"]) / "drive_c")).replace("/", "\\")
        self.process = subprocess.Popen(["wine", str(HOLD_FILE), windows_path, str(seconds)], env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True)
        line = self.process.stdout.readline().strip()
        assert line == "held", "hold_file.exe: %r %s" % (line, self.process.stderr.read()[-500:])

    def let_go(self):
        """A holder started with "-" lets go now."""
        self.process.stdin.write("\n")
        self.process.stdin.close()

    def wait_released(self, timeout):
        assert self.process.stdout.readline().strip() == "released"
        self.process.wait(timeout=timeout)


def fast_pipe(data):
    """Drops come thick and fast: an Arcade game ends within seconds."""
    tuning = read_exact(data / "config.dat").replace("startSpawnInterval 1.0", "startSpawnInterval 0.2")
    (data / "config.dat").write_bytes(tuning.encode("latin-1"))


def is_warning(r, g, b):
    """The colour of the save problem line, (255, 200, 120), and its edges."""
    return r > 150 and r - b > 60 and g > 100 and abs(r - g) < 120


def save_problem_pixels(image):
    return drive.count(image, SAVE_PROBLEM_BOX, is_warning)


SAVE_PROBLEM_BOX = (0, 0, 400, 22)


def test_a_record_file_held_for_a_second_is_saved_after_the_retry(unpacked, play, screen, x_server, wine,
                                                                  user_folder):
    folder = unpacked()
    slow_pipe(folder / "data")
    (user_folder / "data").mkdir(parents=True)
    record = user_folder / "data" / "rekord.dat"
    record.write_bytes(b"-5 -5 -5 ")
    game = play(folder)
    views.wait_for_menu(screen, seconds=20, what="no menu under Wine")
    screen.click(layout.PLAY)
    screen.park()
    assert wait_until(10, views.game_now, screen), "no game after clicking Play"
    holder = Holder(wine, x_server.env(wine), record, 1)
    # Leaving with 0 beats the record of -5 while the file is held.
    screen.press("Escape")
    views.wait_for_menu(screen, seconds=10, what="no menu after Escape in the game")
    holder.wait_released(timeout=10)
    assert read_exact(record) == "0 -5 -5 "
    assert read_exact(user_folder / "data" / "statistics.dat") == "0 0 0 "
    quit_from_menu(screen, game, timeout=30)
    # Beside the results and the game's replays only the lock the saves were made under.
    files = files_in(user_folder)
    assert [name for name in files if not name.startswith("data/replays/")] == \
        ["data/.lock", "data/history.dat", "data/rekord.dat", "data/statistics.dat"], files
    assert len([name for name in files if re.fullmatch(r"data/replays/[-\w]+\.replay", name)]) == 2, files


def test_a_record_file_held_for_ten_seconds_is_reported_and_saved_at_the_next_save(
        unpacked, play, screen, x_server, wine, user_folder, work_dir, note):
    folder = unpacked()
    fast_pipe(folder / "data")
    (user_folder / "data").mkdir(parents=True)
    record = user_folder / "data" / "rekord.dat"
    record.write_bytes(b"-5 -5 -5 ")
    game = play(folder)
    views.start_mode(screen, 3)
    holder = Holder(wine, x_server.env(wine), record, "-")
    # Nobody moves the bucket: the lives go, and the record (above -5) can't
    # be saved at GAME OVER; the file is held until that has been seen.
    views.wait_for_game_over(screen, "fast drops")
    assert wait_until(5, lambda: save_problem_pixels(screen.shot()) >= 150), \
        "no save problem line: %d pixels" % save_problem_pixels(screen.last_shot)
    shot = work_dir / "windows-save-problem.png"
    screen.last_shot.save(shot)
    note("GAME OVER with the save problem line: %s" % shot)
    assert read_exact(record) == "-5 -5 -5 "
    holder.let_go()
    holder.wait_released(timeout=20)
    screen.press("Escape")
    views.wait_for_menu(screen, seconds=10, what="no menu after Escape at GAME OVER")
    # The next save (a game left with 0 adds to the totals) also saves the record.
    screen.click(layout.PLAY)
    screen.park()
    assert wait_until(10, views.game_now, screen), "no game after clicking Play"
    screen.press("Escape")
    views.wait_for_menu(screen, seconds=10, what="no menu after Escape in the game")
    quit_from_menu(screen, game, timeout=30)
    values = read_exact(record).split(" ")
    assert values[:2] == ["-5", "-5"] and int(values[2]) > -5 and values[3:] == [""], values


# ---- the installer ---------------------------------------------------------------------


def registry_values(env, key):
    """The values of a registry key (name -> text), None when it is missing."""
    result = subprocess.run(["wine", "reg", "query", key], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, timeout=60)
    if result.returncode != 0:
        return None
    return dict(re.findall(r"^\s+(\S+)\s+REG_\w+\s+(.*?)\s*$", result.stdout, re.M))


def windows_to_unix(env, path):
    return Path(subprocess.run(["winepath", "-u", path], env=env, stdout=subprocess.PIPE, text=True,
                               check=True, timeout=60).stdout.strip())


@pytest.fixture
def install_places(x_server, wine):
    """Where the installer puts the program and its Start-menu shortcut; what
    a failed case leaves there goes afterwards."""
    user = users_folder(wine)
    program = user / "AppData" / "Local" / "Programs" / "Drizzlet"
    shortcut = user / "AppData" / "Roaming" / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "Drizzlet.lnk"
    assert not program.exists() and not shortcut.exists(), "installed before the case"
    yield program, shortcut
    if program.exists():
        drive.remove_tree(program)
    if shortcut.exists():
        shortcut.unlink()
    subprocess.run(["wine", "reg", "delete", UNINSTALL_KEY, "/f"], env=x_server.env(wine),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=False)


def test_the_installer_installs_for_the_user_and_the_uninstaller_leaves_the_results(
        play, screen, x_server, wine, user_folder, new_scratch, install_places):
    env = x_server.env(wine)
    user = users_folder(wine)
    program, shortcut = install_places
    subprocess.run(["wine", SETUP, "/S"], env=env, check=True, timeout=120)
    settle(env)

    with zipfile.ZipFile(ZIP) as archive:
        zipped = sorted(name[len(TOP) + 1:] for name in archive.namelist() if not name.endswith("/"))
    assert files_in(program) == sorted(zipped + ["uninstall.exe"])
    # The shortcut leads to the installed exe.
    names = [text.decode("utf-16-le") for text in re.findall(rb"(?:[\x20-\x7e]\x00){2,}", shortcut.read_bytes())]
    steps = ["users", user.name, "AppData", "Local", "Programs", "Drizzlet", "drizzlet.exe"]
    walk = iter(names)
    assert all(step in walk for step in steps), "the shortcut's items: %s" % names
    entry = registry_values(env, UNINSTALL_KEY)
    assert entry and entry["DisplayName"] == "Drizzlet" and entry["DisplayVersion"] == VERSION, entry
    # "Apps & features" shows the size: what the files take, in KiB.
    installed_kib = sum(path.stat().st_size for path in program.rglob("*") if path.is_file()) / 1024
    assert 0.8 * installed_kib <= int(entry.get("EstimatedSize", "0"), 0) <= 1.3 * installed_kib, (
        entry.get("EstimatedSize"), installed_kib)
    uninstaller = entry["UninstallString"].strip('"')
    assert windows_to_unix(env, uninstaller).resolve() == (program / "uninstall.exe").resolve()

    slow_pipe(program / "data")
    game = play(program, cwd=new_scratch(), shortcut=shortcut)
    views.play_and_leave(screen, patience=10)
    quit_from_menu(screen, game, timeout=30)
    settle(env)
    assert read_exact(user_folder / "data" / "statistics.dat") == "0 0 0 "

    subprocess.run(["wine", uninstaller, "/S"], env=env, check=True, timeout=120)
    # The uninstaller goes on from a copy of itself: Wine's end is its end.
    settle(env)
    assert not program.exists(), "left installed: %s" % files_in(program)
    assert not shortcut.exists()
    assert registry_values(env, UNINSTALL_KEY) is None
    assert read_exact(user_folder / "data" / "statistics.dat") == "0 0 0 "


def test_a_polish_user_language_shows_the_polish_menu(unpacked, screen, x_server, wine, user_folder, note):
    """Wine takes the user's interface language from LANG: with pl_PL.UTF-8
    GetUserDefaultUILanguage answers 0x0415, Polish, and the game reads its
    catalogue from locale/ beside drizzlet.exe."""
    folder = unpacked()
    assert (folder / "locale" / "pl" / "LC_MESSAGES" / "drizzlet.mo").is_file(), "no Polish catalogue in the zip"
    game = drive.Game(screen, folder, folder / "drizzlet.exe", {**wine, "LANG": "pl_PL.UTF-8"}, prefix=("wine",))
    try:
        assert game.show(timeout=60), "no window titled Drizzlet; stderr: %s" % read_exact(folder / "stderr.txt")
        assert wait_until(10, lambda: screen.at_top_left(game.window)), "the window stays away from the top-left corner"
        screen.park()
        assert wait_until(20, views.menu_in, screen, "pl"), "the menu is not in Polish: %s" % (
            views.menu_report(screen.last_shot))
        note("Polish menu under Wine: %s" % views.menu_report(screen.last_shot))
        screen.press("Escape")
        expect_exit(game, "Escape in the Polish menu", timeout=30)
    finally:
        screen.release_input()
        game.stop()
        settle(x_server.env(wine))


def test_the_installer_installs_into_a_polish_named_folder_and_the_game_plays_there(
        play, screen, x_server, wine, user_folder, new_scratch, install_places):
    env = x_server.env({**wine, **UTF8})
    target = "C:\\Gry\\Łódź"
    installed = Path(wine["WINEPREFIX"]) / "drive_c" / "Gry" / "Łódź"
    try:
        subprocess.run(["wine", SETUP, "/S", "/D=" + target], env=env, check=True, timeout=120)
        settle(env)
        assert (installed / "drizzlet.exe").is_file(), "nothing installed in %s" % installed
        slow_pipe(installed / "data")
        game = play(installed, cwd=new_scratch(), env=UTF8)
        views.play_and_leave(screen, patience=10)
        quit_from_menu(screen, game, timeout=30)
        settle(env)
        assert read_exact(user_folder / "data" / "statistics.dat") == "0 0 0 "
        subprocess.run(["wine", target + "\\uninstall.exe", "/S"], env=env, check=True, timeout=120)
        settle(env)
        assert not (installed / "drizzlet.exe").exists(), "left installed: %s" % files_in(installed)
    finally:
        if installed.exists():
            drive.remove_tree(installed)


# ---- the installer's pages ----------------------------------------------------------------


def installer_window(screen):
    """The installer's window: its id, title and box, once it shows."""
    found = screen.xdotool("search", "--onlyvisible", "--name", "Drizzlet", check=False).split()
    if not found:
        return None
    window = found[-1]
    geometry = re.search(r"Position: (-?\d+),(-?\d+).*Geometry: (\d+)x(\d+)",
                         screen.xdotool("getwindowgeometry", window, check=False), re.S)
    if not geometry:
        return None
    return window, screen.xdotool("getwindowname", window, check=False).strip(), \
        tuple(int(value) for value in geometry.groups())


def picture_pixels(image):
    """Pixels of our picture's bucket and drops: the bucket's red and the drops' blue."""
    return sum(1 for r, g, b in image.getdata() if views.is_bucket_red(r, g, b) or drive.is_drop_blue(r, g, b))


# The installer's title and a word of its welcome page in each language, as
# NSIS's own English and Polish say them.
INSTALLER_TITLES = {"en": "Drizzlet %s Setup", "pl": "Instalator Drizzlet %s"}


@pytest.mark.parametrize("language", ["en", "pl"])
def test_the_installers_pages_speak_the_systems_language_and_show_our_picture(
        screen, x_server, wine, install_places, work_dir, language, note):
    env = x_server.env({**wine, "LANG": "pl_PL.UTF-8" if language == "pl" else "en_US.UTF-8"})
    installer = subprocess.Popen(["wine", SETUP], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shots = []
    try:
        assert wait_until(60, installer_window, screen), "no installer window"
        window, title, box = installer_window(screen)
        assert title == INSTALLER_TITLES[language] % VERSION, "the installer's title is %r" % title
        pages = ["welcome", "licence", "folder"]
        for page in pages:
            screen.xdotool("windowfocus", window, check=False)
            # Each page drawn whole: two pictures in a row agree.
            previous = [None]

            def drawn():
                image = screen.shot(box)
                same = previous[0] is not None and drive.differing_pixels(previous[0], image, (0, 0, *box[2:])) == 0
                previous[0] = image
                return same
            assert wait_until(20, drawn), "the %s page never came to rest" % page
            path = work_dir / ("installer-%s-%s.png" % (language, page))
            screen.last_shot.save(path)
            shots.append(path)
            if page == "welcome":
                # Our picture down the page's left side.
                left = screen.last_shot.crop((0, 0, box[2] // 3, box[3]))
                assert picture_pixels(left) > 2000, "no bucket or drops on the welcome page (%d pixels)" % (
                    picture_pixels(left))
            if page != pages[-1]:
                before = screen.last_shot
                screen.press("Return")
                assert wait_until(20, lambda: drive.differing_pixels(before, screen.shot(box),
                                                                     (0, 0, *box[2:])) > 1000), \
                    "Enter did not leave the %s page" % page
        assert not install_places[0].exists(), "installed before the last page was left"
    finally:
        installer.kill()
        installer.wait()
        subprocess.run(["wineserver", "-k"], env=env, timeout=60, check=False)
    note("%s installer, title %r: %s" % (language, title, ", ".join(map(str, shots))))


def test_the_golden_games_recorded_on_linux_verify_on_windows(unpacked, x_server, wine, user_folder, note):
    folder = unpacked()
    golden = drive.ROOT / "tests" / "gameplay" / "golden"
    env = x_server.env(wine)
    said = []
    for line in (golden / "golden.txt").read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        name, score, _lives, _seconds, catches, misses, _tuning = line.split()
        shutil.copy(golden / (name + ".replay"), folder / (name + ".replay"))
        result = subprocess.run(["wine", str(folder / "drizzlet.exe"), "--verify-replay", name + ".replay"],
                                cwd=folder, env=env, capture_output=True, text=True, timeout=120)
        settle(env)
        assert result.returncode == 0, (name, result.stdout, result.stderr)
        words = result.stdout.split()
        assert words[words.index("score") + 1] == score and words[-1] == "ok", (name, result.stdout)
        assert (words[words.index("caught") + 1], words[words.index("missed") + 1]) == (catches, misses), \
            (name, result.stdout)
        said.append(result.stdout.strip())
    note("; ".join(said))


def test_a_game_recorded_on_windows_verifies_on_linux(unpacked, play, screen, x_server, game_binary, game_env,
                                                      user_folder, note):
    """A game of Mixed played under Wine leaves its replay in the user folder;
    the Linux build (--bin) plays it again to the same score (the replay names
    the Microsoft runtime's rand(), which the Linux build draws from a copy of)."""
    linux = game_binary
    folder = unpacked()
    (user_folder / "data").mkdir(parents=True, exist_ok=True)
    best_table_full(user_folder / "data", 2)
    game = play(folder)
    views.wait_for_menu(screen, seconds=20, what="no menu under Wine")
    views.choose_mode(screen, 2)
    screen.click(layout.PLAY)
    screen.park()
    assert wait_until(10, views.game_now, screen), "no game after clicking Play"
    views.play_arcade(screen, 5)
    screen.press("Escape")
    views.wait_for_menu(screen, seconds=10, what="no menu after Escape in the game")
    quit_from_menu(screen, game)
    data = user_folder / "data"
    replays = sorted(data.glob("replays/2*-mixed.replay"))
    assert len(replays) == 1, replays
    score = read_exact(data / "history.dat").split()[2]
    result = subprocess.run([str(linux), "--verify-replay", str(replays[0])], env=x_server.env(game_env),
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0 and result.stdout.split()[-1] == "ok", result.stdout + result.stderr
    assert result.stdout.split()[2] == score, (result.stdout, score)
    note("played under Wine, verified on Linux: %s" % result.stdout.strip())


# ---- last: the home as it was ------------------------------------------------------

HOME_BEFORE = home_check.listing()


def test_the_cases_left_nothing_in_the_home():
    """Run last (pytest keeps the file's order): the places of the tester's
    home that Wine writes to when it is let hold what they held before the
    first case (the installer's shortcuts made no menu entries or icons)."""
    assert not home_check.changes(HOME_BEFORE, home_check.listing()), "\n".join(
        home_check.changes(HOME_BEFORE, home_check.listing()))
