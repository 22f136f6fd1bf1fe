"""The Windows build played under Wine: the zip that scripts/release-windows
packs, unpacked into a scratch folder as a player would, and its drizzlet.exe
started under Wine on the suite's Xvfb with real input.

    DRIZZLET_WIN_ZIP=build-win/drizzlet-1.0-windows-x86_64.zip \\
        /usr/bin/python3 -m pytest tests/drive/test_windows.py

Without DRIZZLET_WIN_ZIP the cases are skipped (scripts/test's Windows stage
sets it). Wine keeps its own folder in $WINEPREFIX, by default
build-win/wine; a fresh one is made on first use.
"""

import os
import re
import subprocess
import time
import zipfile
from pathlib import Path

import pytest

import drive
import layout
import views
from drive import read_exact, wait_until
from helpers import expect_exit

ZIP = os.environ.get("DRIZZLET_WIN_ZIP")
pytestmark = pytest.mark.skipif(not ZIP, reason="the Windows zip is tested in scripts/test's Windows stage "
                                                "(DRIZZLET_WIN_ZIP=path/to/zip)")

OBJDUMP = "x86_64-w64-mingw32-objdump"
# DLLs every Windows has; the game may need no other but the OpenAL32.dll
# beside it.
SYSTEM_DLLS = {"advapi32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "opengl32.dll",
               "shell32.dll", "user32.dll", "winmm.dll"}
MEDIA = sorted(path.name for path in (drive.ROOT / "data").iterdir()
               if not path.name.startswith(".") and path.name not in ("rekord.dat", "statistics.dat"))
LICENCES = ["README.txt", "Arial.ttf-font.txt", "SFML.txt", "FreeType.txt", "libogg.txt", "libvorbis.txt",
            "FLAC.txt", "OpenAL-Soft.txt", "Drizzlet.txt"]


# ---- Wine -------------------------------------------------------------------------


@pytest.fixture(scope="module")
def wine(x_servers):
    """The environment of a Windows program, on top of the display's: a Wine
    prefix of its own (made once), no Mono or Gecko installers, no debug
    chatter, OpenAL Soft's null sound device."""
    prefix = Path(os.environ.get("WINEPREFIX") or drive.ROOT / "build-win" / "wine")
    env = {"WINEPREFIX": str(prefix), "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=",
           "ALSOFT_DRIVERS": "null"}
    if not (prefix / "system.reg").exists():
        subprocess.run(["wineboot", "-i"], env=x_servers().env(env), check=True, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    settle(x_servers().env(env))
    return env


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
        return folder

    return make


@pytest.fixture
def play(screen, x_server, wine):
    """play(folder): its drizzlet.exe started under Wine, the window shown at
    the screen's top-left corner. A start that fails with "Invalid window
    handle" is tried once more. Games still running afterwards are stopped."""
    games = []

    def begin(folder):
        for attempt in (1, 2):
            game = drive.Game(screen, folder, folder / "drizzlet.exe", wine, prefix=("wine",))
            games.append(game)
            if game.show(timeout=60):
                assert wait_until(10, at_top_left, screen, game), "the window stays away from the top-left corner"
                return game
            game.stop()
            settle(x_server.env(wine))
            errors = read_exact(folder / "stderr.txt")
            if attempt == 2 or "Invalid window handle" not in errors:
                pytest.fail("no window titled Drizzlet; stderr: %s" % errors[-2000:])
        return None

    yield begin
    screen.release_input()
    for game in games:
        game.stop()
    settle(x_server.env(wine))


def at_top_left(screen, game):
    """Whether the window stands at the screen's top-left corner, where the
    layout's points are; if not, it is moved there again. Wine may still
    place a window it has just mapped after it was first moved."""
    where = re.search(r"Position: (-?\d+),(-?\d+)", screen.xdotool("getwindowgeometry", game.window))
    if where and (int(where[1]), int(where[2])) == (0, 0):
        return True
    screen.xdotool("windowmove", game.window, 0, 0)
    screen.xdotool("windowfocus", game.window, check=False)
    time.sleep(0.3)
    return False


def run_to_end(folder, x_server, wine):
    """drizzlet.exe run where it should end by itself; its exit status."""
    env = x_server.env(wine)
    status = drive.run_to_end(folder, folder / "drizzlet.exe", env, timeout=60, prefix=("wine",))
    settle(env)
    return status


def quit_from_menu(screen, game):
    screen.press("Escape")
    expect_exit(game, "Escape in the menu", timeout=30)


# ---- the zip ------------------------------------------------------------------------


def test_the_zip_holds_the_game_its_dll_media_licences_and_a_readme():
    with zipfile.ZipFile(ZIP) as archive:
        names = {name for name in archive.namelist() if not name.endswith("/")}
        readme = archive.read("README.txt").decode("ascii")
    expected = {"drizzlet.exe", "OpenAL32.dll", "README.txt"}
    expected |= {"data/" + name for name in MEDIA} | {"licenses/" + name for name in LICENCES}
    assert names == expected, "missing: %s; more: %s" % (sorted(expected - names), sorted(names - expected))
    assert "drizzlet.exe" in readme and "\r\n" in readme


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
    # No MinGW runtime DLL (libstdc++, libgcc, winpthread): linked in.
    assert imports <= SYSTEM_DLLS, "%s needs %s" % (name, sorted(imports - SYSTEM_DLLS))


# ---- the game under Wine ------------------------------------------------------------------


def test_the_window_shows_the_menu_and_escape_ends_it_with_status_0(unpacked, play, screen, work_dir, note):
    folder = unpacked()
    game = play(folder)
    assert game.window_name() == "Drizzlet"
    assert game.window_size() == (layout.WIDTH, layout.HEIGHT)
    views.wait_for_menu(screen, seconds=20, what="no menu under Wine")
    shot = work_dir / "windows-menu.png"
    screen.last_shot.save(shot)
    quit_from_menu(screen, game)
    log = folder / "error_log.txt"
    assert not log.exists(), "error_log.txt written: %r" % read_exact(log)
    note('400x600 "Drizzlet", menu shown (%s), Escape quits with 0' % shot)


def test_a_game_played_and_left_saves_the_statistics_in_the_designed_bytes(unpacked, play, screen):
    folder = unpacked()
    data = folder / "data"
    # Totals of earlier games written by hand, one per line; the pipe's first
    # drop only comes after ten minutes, so this game ends with score 0.
    (data / "statistics.dat").write_bytes(b"5\r\n7\r\n9\r\n")
    tuning = read_exact(data / "config.dat").replace("startSpawnInterval 1.0", "startSpawnInterval 600")
    (data / "config.dat").write_bytes(tuning.encode("latin-1"))
    game = play(folder)
    views.wait_for_menu(screen, seconds=20, what="no menu under Wine")
    screen.click(layout.PLAY)
    screen.park()
    assert wait_until(10, views.game_now, screen), "no game after clicking Play"
    time.sleep(0.5)
    screen.press("Escape")
    views.wait_for_menu(screen, seconds=10, what="no menu after Escape in the game")
    assert read_exact(data / "statistics.dat") == "5 7 9 "
    assert not (data / "rekord.dat").exists(), "record file created: %r" % read_exact(data / "rekord.dat")
    # The game's line in the history, appended as bytes: no CR before the newline.
    history = (data / "history.dat").read_bytes()
    assert re.fullmatch(rb"\d+ [123] 0 \d+\n", history), "history.dat is %r" % history
    quit_from_menu(screen, game)
    assert [path.name for path in data.glob(".*")] == [], "a save left its temporary file"


def test_only_stale_temporary_files_of_saves_go_at_start(unpacked, play, screen):
    folder = unpacked()
    expected = drive.plant_save_leftovers(folder / "data")
    game = play(folder)
    quit_from_menu(screen, game)
    left = {name: (folder / "data" / name).exists() for name in expected}
    assert left == expected


def test_without_its_font_the_game_logs_it_and_ends_with_status_1(unpacked, x_server, wine):
    folder = unpacked()
    (folder / "data" / "Arial.ttf").unlink()
    status = run_to_end(folder, x_server, wine)
    assert status == 1, "exit status %s without data/Arial.ttf" % status
    log = read_exact(folder / "error_log.txt")
    # A text file on Windows: the line ends in CR LF.
    assert re.fullmatch(drive.LOG_TIME + r" Brak pliku: data/Arial\.ttf\r\n", log), log
