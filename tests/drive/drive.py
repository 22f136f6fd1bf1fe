"""Drives the real game under an X server of its own: starts Xvfb and the
game, gives real key and mouse input (xdotool), reads pixels back from
screenshots (Pillow) and reads the files the game leaves exactly.

Used by the pytest fixtures in conftest.py and by scripts that are no tests
(the pictures of the README and docs/).
"""

import fnmatch
import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from PIL import Image, ImageChops, ImageGrab

import layout

ROOT = Path(__file__).resolve().parents[2]
DEFAULT_SCREEN = (1280, 1024)

# The seed of the drops of every game started from here on, None for the
# clock's (the game reads DRIZZLET_SEED for nothing else). The drive cases'
# fixture sets one per case and prints it when the case fails.
SEED = None
# Where the build keeps the game and the small tools the harness asks about
# the game's layout (the drive cases' fixture sets it from --bin).
BUILD = ROOT / "build"


def tool(name):
    """A tool the build makes beside the game (tests/CMakeLists.txt)."""
    path = BUILD / name
    assert path.is_file(), "no %s beside the game's binary in %s (scripts/build makes it)" % (name, BUILD)
    return path


def wait_until(seconds, predicate, *args):
    """Polls predicate(*args) until it is true, for at most `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        if predicate(*args):
            return True
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.05)


# ---- the X server -----------------------------------------------------------


class XServer:
    """An Xvfb of the given size on a free display number. -noreset keeps it
    up between two clients."""

    def __init__(self, size=DEFAULT_SCREEN, options=()):
        self.size = size
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % size, "-noreset", "-nolisten", "tcp", *options],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def env(self, extra=None):
        """The environment for a program on this display: no sound device,
        the C locale."""
        env = dict(os.environ, DISPLAY=self.display, ALSOFT_DRIVERS="null")
        env.pop("XAUTHORITY", None)  # this server asks for no cookie
        # The designed English, whatever language the tester's desktop speaks;
        # a case asks for another with LANG.
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        env["LANG"] = "C"
        if SEED is not None:
            env["DRIZZLET_SEED"] = str(SEED)
        for name, value in (extra or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def stop(self):
        self.process.terminate()
        self.process.wait()


# ---- input and screenshots ----------------------------------------------------


class Screen:
    """Real input to and screenshots of an X display."""

    HELD_KEYS = ["Escape", "Left", "Right", "Down", "Up", "a", "s", "d", "space"]

    def __init__(self, server):
        self.server = server
        self.env = server.env()
        self.last_shot = None
        # Where the game's 400 x 600 scene shows on the screen: the window at
        # the top-left corner, unless a case follows a window that moved,
        # grew or went fullscreen (layout.letterbox).
        self.scene = layout.WINDOW

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        if check and result.returncode != 0:
            raise RuntimeError("xdotool %s failed" % " ".join(map(str, args)))
        return result.stdout

    def hold(self, key):
        self.xdotool("keydown", key)

    def release(self, key):
        self.xdotool("keyup", key)

    def press(self, key):
        """A key's press and release (xdotool key names: Escape, Left, a ...)."""
        self.hold(key)
        time.sleep(0.06)
        self.release(key)
        time.sleep(0.06)

    def tap(self, key):
        """Press and release in one go, with no pause (a quick player)."""
        self.xdotool("keydown", key, "keyup", key)

    def move(self, point):
        self.xdotool("mousemove", *point)

    def park(self, point=None):
        """The pointer out of the way, over nothing the menu lights up."""
        self.move(point or self.at(layout.PARK))

    def at(self, shape):
        """A point or box of the 400 x 600 layout where the scene shows now."""
        return layout.placed(shape, self.scene)

    def click(self, point):
        """A left click as a player's hand makes it: the pointer comes to
        rest, the button is held a moment (for what looks at the live state
        of the button)."""
        self.move(point)
        time.sleep(0.15)
        self.xdotool("mousedown", 1)
        time.sleep(0.12)
        self.xdotool("mouseup", 1)
        time.sleep(0.15)

    def quick_click(self, point):
        """A left click with no hold: press and release at once, for what
        acts on the button's press event."""
        self.move(point)
        time.sleep(0.15)
        self.xdotool("click", 1)
        time.sleep(0.15)

    def focus_elsewhere(self, title="somebody else's window"):
        """Another X window (xmessage) takes the focus from the game: the
        process, for the case to end (terminate) when it is done."""
        other = subprocess.Popen(["xmessage", "-geometry", "+700+100", title], env=self.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            found = []
            assert wait_until(5, lambda: found.extend(
                self.xdotool("search", "--name", "^xmessage$", check=False).split()) or found), \
                "xmessage showed no window in 5 s"
            self.xdotool("windowfocus", found[0], check=False)
        except BaseException:
            other.terminate()
            other.wait()
            raise
        return other

    def at_top_left(self, window):
        """Whether the window stands at the screen's top-left corner, where
        the layout's points are; if not, it is moved there and given the
        focus again, for the next look (a window manager or Wine may still
        place a window it has just mapped)."""
        where = re.search(r"Position: (-?\d+),(-?\d+)", self.xdotool("getwindowgeometry", window, check=False))
        if where and (int(where[1]), int(where[2])) == (0, 0):
            return True
        self.xdotool("windowmove", window, 0, 0, check=False)
        self.xdotool("windowfocus", window, check=False)
        time.sleep(0.3)
        return False

    def release_input(self):
        """Lets go of every key and button a case may have left down."""
        self.xdotool("keyup", *self.HELD_KEYS, check=False)
        self.xdotool("mouseup", 1, check=False)

    def shot(self, box=None):
        """The pixels of a screen box (x, y, w, h) as an RGB image; with no
        box, the scene's, brought to 400 x 600 when it shows at another size
        (every n-th pixel, no blending, so colours stay as they are)."""
        x, y, w, h = box or self.scene
        image = ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=self.server.display).convert("RGB")
        if box is None and (w, h) != (layout.WIDTH, layout.HEIGHT):
            image = image.resize((layout.WIDTH, layout.HEIGHT), Image.NEAREST)
        self.last_shot = image
        return image


# ---- reading screenshots --------------------------------------------------------


def crop(image, box):
    x, y, w, h = box
    return image.crop((x, y, x + w, y + h))


def count(image, box, test):
    """How many pixels of a box satisfy test(r, g, b)."""
    return sum(1 for pixel in crop(image, box).getdata() if test(*pixel))


def is_text(r, g, b):
    """White or cyan: the menu's and overlays' text; the dark backdrop has none."""
    return g > 178 and b > 178


def is_drop_blue(r, g, b):
    return b > 153 and r < 115


def text_pixels(image, box):
    return count(image, box, is_text)


def life_pixels(image):
    """Bright blue pixels of the life drops on the side panel: a few hundred
    per drop, none once the lives are gone."""
    return count(image, layout.LIVES_BOX, is_drop_blue)


def mode_pixels(image, mode):
    """Blue pixels of a mode drop: over a hundred for the chosen mode, none
    for the others."""
    return count(image, layout.mode_drop_box(mode), is_drop_blue)


def differing_pixels(first, second, box):
    difference = ImageChops.difference(crop(first, box), crop(second, box))
    return sum(1 for pixel in difference.getdata() if pixel != (0, 0, 0))


def text_mask(image, box):
    return [is_text(*pixel) for pixel in crop(image, box).getdata()]


def differing_text_pixels(first, second, box):
    """Pixels of a box that differ once each shot is cut down to its white
    text: what a dim, moving backdrop behind an overlay does not change."""
    return sum(1 for a, b in zip(text_mask(first, box), text_mask(second, box)) if a != b)


def drop_bands(image):
    """Rows of falling drops in the three lanes as (lane, row) pairs. Drops,
    dung and splash particles are the only strongly coloured things in the
    playfield; a drop (16 x 20) fills ten or more pixels of its lane's column
    in six or more rows in a row, the particles of a splash do not. Each row of
    a drop from its sixth full row down is listed."""
    bands = []
    for lane, x in enumerate(layout.DROP_LANES_X, start=1):
        column = crop(image, (x, layout.DROP_AREA_TOP, layout.DROP_LANE_WIDTH, layout.DROP_AREA_HEIGHT))
        pixels = list(column.getdata())
        run = 0
        for row in range(layout.DROP_AREA_HEIGHT):
            line = pixels[row * layout.DROP_LANE_WIDTH:(row + 1) * layout.DROP_LANE_WIDTH]
            coloured = sum(1 for r, g, b in line if max(r, g, b) - min(r, g, b) > 63)
            run = run + 1 if coloured >= 10 else 0
            if run >= 6:
                bands.append((lane, row))
    return bands


def next_lane(image):
    """The lane (1-3) of the drop nearest the bucket, or None."""
    bands = drop_bands(image)
    return max(bands, key=lambda band: band[1])[0] if bands else None


# ---- the game ---------------------------------------------------------------------


class Game:
    """One run of the game (or of anything that shows its window): started in
    a working directory with stdout.txt and stderr.txt there."""

    def __init__(self, screen, cwd, binary, env=None, prefix=(), args=()):
        self.screen = screen
        self.cwd = Path(cwd)
        command = [*prefix, str(binary), *map(str, args)]
        with open(self.cwd / "stdout.txt", "wb") as out, open(self.cwd / "stderr.txt", "wb") as err:
            self.process = subprocess.Popen(command, cwd=self.cwd, env=screen.server.env(env),
                                            stdout=out, stderr=err)
        self.window = None

    @property
    def pid(self):
        return self.process.pid

    def find_window(self):
        found = self.screen.xdotool("search", "--name", "^Drizzlet$", check=False).split()
        self.window = found[0] if found else None
        return self.window is not None

    def show(self, timeout=10):
        """Waits for the window, puts it at the screen's top-left corner and
        gives it the focus. False if no window came; a window that will not
        stay at the corner fails the case, for every box the harness reads
        stands on the screen where the scene does."""
        if not wait_until(timeout, self.find_window):
            return False

        # The game centres its window on the monitor just after it appears:
        # moved here before that, it is moved again until it stays.
        def moved_to_top_left():
            self.screen.xdotool("windowmove", self.window, 0, 0)
            time.sleep(0.1)
            box = self.window_box()
            return box is not None and box[:2] == (0, 0)

        assert wait_until(timeout, moved_to_top_left), \
            "the window would not stay at the screen's top-left corner: %s" % (self.window_box(),)
        self.screen.xdotool("windowfocus", self.window, check=False)
        time.sleep(0.3)
        return True

    def window_name(self):
        return self.screen.xdotool("getwindowname", self.window).strip()

    def window_size(self):
        geometry = re.search(r"Geometry: (\d+)x(\d+)", self.screen.xdotool("getwindowgeometry", self.window))
        return (int(geometry[1]), int(geometry[2]))

    def icon_size(self):
        """The (w, h) of the icon the window shows (xprop), None if it has none."""
        found = re.search(r"Icon \((\d+) x (\d+)\)", subprocess.run(
            ["xprop", "-id", str(self.window), "-notype", "_NET_WM_ICON"], env=self.screen.env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout)
        return (int(found[1]), int(found[2])) if found else None

    def window_box(self):
        """The window's box (x, y, w, h) on the screen, found again first:
        switching to fullscreen and back makes a new window."""
        if not self.find_window():
            return None
        found = re.search(r"Position: (-?\d+),(-?\d+).*Geometry: (\d+)x(\d+)",
                          self.screen.xdotool("getwindowgeometry", self.window, check=False), re.S)
        return tuple(int(value) for value in found.groups()) if found else None

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout):
        """The exit status once the game ends by itself, None if it still
        runs after `timeout` seconds. A signal reads as its negative number."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        """Ends the game if it still runs; its exit status either way."""
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
        return self.process.wait()

    def resident_kib(self):
        """Resident memory (VmRSS) in KiB, None once the process is gone."""
        try:
            status = Path("/proc/%d/status" % self.pid).read_text()
        except OSError:
            return None
        found = re.search(r"^VmRSS:\s+(\d+)", status, re.M)
        return int(found[1]) if found else None


def own_stderr_lines(cwd):
    """The lines of its own ("drizzlet: ...") the game wrote on stderr.txt in cwd."""
    return [line for line in read_exact(Path(cwd) / "stderr.txt").splitlines() if line.startswith("drizzlet:")]


def status_text(status):
    """How an exit status reads: "0", "1", "signal 11", "hung" (None)."""
    if status is None:
        return "hung"
    if status < 0:
        return "signal %d" % -status
    return str(status)


def run_to_end(cwd, binary, env, timeout=20, prefix=()):
    """Runs the game to its end without a window to drive (it is expected to
    stop by itself), with prefix before it (e.g. wine); its exit status, None
    if it hung and was killed."""
    with open(Path(cwd) / "stdout.txt", "wb") as out, open(Path(cwd) / "stderr.txt", "wb") as err:
        process = subprocess.Popen([*prefix, str(binary)], cwd=cwd, env=env, stdout=out, stderr=err)
        try:
            return process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            return None


# ---- scratch directories and the files the game leaves ----------------------------


def open_dir(parent=None, prefix="drizzlet-"):
    """A fresh empty directory that everyone may enter (mode 755)."""
    path = Path(tempfile.mkdtemp(prefix=prefix, dir=parent))
    path.chmod(0o755)
    return path


def scratch_dir(parent=None, prefix="drizzlet-"):
    """A fresh working directory with a copy of the game's data/ and no results."""
    path = open_dir(parent, prefix)
    shutil.copytree(ROOT / "data", path / "data", ignore=lambda folder, names: [
        name for name in names if is_player_file(os.path.relpath(os.path.join(folder, name), ROOT))])
    return path


def player_files():
    """What a game leaves in its folder (packaging/player-files): patterns
    relative to it, a folder's without its closing "/"."""
    lines = (ROOT / "packaging" / "player-files").read_text().splitlines()
    return [line.rstrip("/") for line in lines if line.strip() and not line.startswith("#")]


def is_player_file(relative):
    return any(fnmatch.fnmatchcase(relative.replace(os.sep, "/"), left) for left in player_files())


def plant_save_leftovers(data):
    """Files of the kind an interrupted save leaves in `data`, old and young,
    beside others that only look like them. What the game must do with each
    at its start: name -> True where the file stays. A save's temporary file
    goes when it is older than ten minutes; a younger one may be another
    copy's save in progress."""
    hour_ago, minute_ago = time.time() - 3600, time.time() - 60
    planted = {
        ".rekord.dat.Ab3xYz": (hour_ago, False),
        ".statistics.dat.Q9w2E0": (hour_ago, False),
        ".rekord.dat.Zz0Zz0": (minute_ago, True),
        ".statistics.dat.young1": (minute_ago, True),
        ".history.dat.Hh1234": (hour_ago, False),
        ".settings.txt.Ss9876": (hour_ago, False),
        ".history.dat.young2": (minute_ago, True),
        "notes.txt": (hour_ago, True),
        ".rekord.dat.abcdefg": (hour_ago, True),
        ".config.dat.abcdef": (hour_ago, True),
        "rekord.dat.abcdef": (hour_ago, True),
        # A replay's save cut short, in the replays' folder.
        "replays/.20270103-101500-mixed.replay.Rr5678": (hour_ago, False),
        "replays/.record-arcade.replay.young3": (minute_ago, True),
        "replays/20270103-101500-mixed.replay": (hour_ago, True),
    }
    (Path(data) / "replays").mkdir(exist_ok=True)
    for name, (when, _) in planted.items():
        (Path(data) / name).write_bytes(b"1 2 3 ")
        os.utime(Path(data) / name, (when, when))
    return {name: stays for name, (_, stays) in planted.items()}


def remove_tree(path):
    """Removes a scratch tree, read-only parts included."""
    for folder, dirs, _ in os.walk(path):
        for name in dirs:
            os.chmod(os.path.join(folder, name), 0o755)
    os.chmod(path, 0o755)
    shutil.rmtree(path, ignore_errors=True)


def read_exact(path):
    """A file's exact contents, line ends and trailing blanks included; bytes
    that are no text come through one character each."""
    return Path(path).read_bytes().decode("latin-1")


# A result file: three decimal values, each followed by one blank, no line end.
RESULT = r"-?[0-9]+ -?[0-9]+ -?[0-9]+ "


def result_values(path):
    """The three values of a whole result file, or None if it is no such file."""
    text = read_exact(path)
    if not re.fullmatch(RESULT, text):
        return None
    return tuple(int(value) for value in text.split())


# One line of error_log.txt: the time of day, then what is missing.
LOG_TIME = r"(?:[01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]"


def log_problem(log, name):
    """What is wrong with error_log.txt at `log` when it should be exactly one
    line "HH:MM:SS Brak pliku: <name>" and a line end; None when nothing is."""
    log = Path(log)
    if not log.is_file():
        return "no error_log.txt, expected one naming %s" % name
    text = read_exact(log)
    if not re.fullmatch(LOG_TIME + r" Brak pliku: " + re.escape(name) + r"\n", text):
        return "error_log.txt is %r, expected one line naming %s" % (text, name)
    return None


def describe(path):
    """What stands at a path: "absent", "link", "dir <listing>", "file <inode>
    <md5>" or "other". A save renames a new file over the old one, so even a
    save of the same text shows as a new inode."""
    path = Path(path)
    if path.is_symlink():
        return "link"
    if not path.exists():
        return "absent"
    if path.is_dir():
        return "dir " + " ".join(sorted(os.listdir(path)))
    if path.is_file():
        digest = hashlib.md5(path.read_bytes()).hexdigest()
        return "file %d %s" % (path.stat().st_ino, digest)
    return "other"


def memory_parts(pid):
    """Resident KiB of the brk heap and of other anonymous mappings."""
    kib = {"heap": 0, "anon": 0}
    part = None
    try:
        lines = Path("/proc/%d/smaps" % pid).read_text().splitlines()
    except OSError:
        return kib
    for line in lines:
        fields = line.split()
        if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
            name = fields[5] if len(fields) > 5 else ""
            part = "heap" if name == "[heap]" else ("anon" if name == "" else None)
        elif fields and fields[0] == "Rss:" and part:
            kib[part] += int(fields[1])
    return kib

