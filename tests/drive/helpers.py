"""What the test modules share beyond the harness (drive.py) and the screen
readers (views.py): how a game is expected to end, how its tuning file is
rewritten and how text is typed, what it sounds like (Recording) and what it
says (SpeechListener). Test modules import from here, never from one another."""

import ctypes
import ctypes.util
import fcntl
import re
import socket
import struct
import subprocess
import termios
import threading
import time

import drive
import views
from drive import read_exact, wait_until

# OpenAL may mix a little ahead: what is heard this long after a key is what
# the key made of the mix.
MIX_AHEAD = 0.3


def expect_exit(game, after, status=0, timeout=5):
    """Fails the case unless the game ends by itself with `status` within
    `timeout` seconds of `after` (what the case did)."""
    ended = game.wait_exit(timeout)
    assert ended is not None, "still running %d s after %s" % (timeout, after)
    assert ended == status, "exit status %s after %s, expected %d" % (drive.status_text(ended), after, status)


def quit_from_menu(screen, game, what="", timeout=5, menu_first=False):
    """Escape in the menu (once the menu shows again, with menu_first): the
    game ends with status 0 within `timeout` seconds. `what` says when."""
    if menu_first:
        views.wait_for_menu(screen, what="no menu " + what)
    screen.press("Escape")
    expect_exit(game, "Escape in the menu" + (" " + what if what else ""), timeout=timeout)


def keysym(character):
    """The X keysym of a character: Latin-1 as itself, the rest as Unicode's."""
    code = ord(character)
    return code if 0x20 <= code <= 0xFF else 0x01000000 | code


def map_letters(display, text):
    """Puts every letter of `text` the keyboard map lacks on a spare key of
    the X server, its capital on the same key with Shift, as a keyboard of
    that language would have them. (xdotool would map each for the moment
    of its press only, and a client reading the key before it heard of the
    new map reads nothing.)"""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    for name in ("XSync", "XCloseDisplay", "XFree"):
        getattr(x11, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if name == "XSync" else [])
    connection = x11.XOpenDisplay(display.encode())
    assert connection, "no X display %s" % display
    try:
        low, high = ctypes.c_int(), ctypes.c_int()
        x11.XDisplayKeycodes(connection, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        per = ctypes.c_int()
        table = x11.XGetKeyboardMapping(connection, low.value, count, ctypes.byref(per))
        held = {table[i] for i in range(count * per.value)}
        free = [low.value + i for i in range(count)
                if all(table[i * per.value + j] == 0 for j in range(per.value))]
        x11.XFree(table)
        letters = []
        for character in text:
            pair = (character.lower(), character.upper())
            if character != " " and keysym(character) not in held and pair not in letters:
                letters.append(pair)
        assert len(letters) <= len(free), "no spare keys for %r" % text
        for (small, capital), code in zip(letters, free):
            syms = (ctypes.c_ulong * 2)(keysym(small), keysym(capital))
            x11.XChangeKeyboardMapping(connection, code, 2, syms, 1)
        x11.XSync(connection, 0)
    finally:
        x11.XCloseDisplay(connection)


def type_text(screen, text):
    """Types `text` with xdotool as a keyboard of its language would, every
    letter on a key of its own (map_letters). xdotool reads its text in the
    locale's encoding: UTF-8."""
    map_letters(screen.server.display, text)
    subprocess.run(["xdotool", "type", "--delay", "60", "--", text], env={**screen.env, "LC_ALL": "C.UTF-8"},
                   check=True, timeout=30)


def tune(data, **values):
    """Rewrites data/config.dat with some of its values changed (by label)."""
    path = data / "config.dat"
    lines = [line.split() for line in read_exact(path).splitlines() if line.strip()]
    path.write_text("".join("%s %s\n" % (label, values.pop(label, value)) for label, value in lines))
    assert not values, "no such tuning values: %s" % ", ".join(values)


def last_score(data, mode):
    """The score of the last game, from its line in data/history.dat."""
    lines = read_exact(data / "history.dat").splitlines() if (data / "history.dat").exists() else []
    assert lines, "no history line after the game"
    _, played_mode, score, _ = lines[-1].split()
    assert int(played_mode) == mode, "history line %r for a game of mode %d" % (lines[-1], mode)
    return int(score)


def expect_results_from_nothing(data, mode, score, record=None):
    """The result files after one game of `mode` that started from none (or
    from a record file holding `record`, which stands unless the score beats
    it): the total holds a score of 0 or more (a negative one adds nothing
    and writes nothing), the record a score above it, the other modes 0."""
    def text(value):
        values = ["0", "0", "0"]
        values[mode - 1] = str(value)
        return " ".join(values) + " "
    beats = score > 0 if record is None else score > record
    expected = {"statistics.dat": text(score) if score >= 0 else None,
                "rekord.dat": text(score) if beats else (None if record is None else text(record))}
    for name, text in expected.items():
        found = read_exact(data / name) if (data / name).exists() else None
        assert found == text, "%s is %r after one game of mode %d scoring %d, expected %r" % (
            name, found, mode, score, text)


class Recording:
    """The wave file OpenAL writes while the game runs. Its own time line
    begins when the game opens its sound device, some time after the launch,
    so a moment in it is read from the file, never from the wall clock."""

    def __init__(self, scratch, name="heard.wav"):
        self.path = scratch / name
        self.conf = scratch / "alsoft.conf"
        # Two channels, left and right, as headphones hear them.
        self.conf.write_text("drivers=wave\nchannels=stereo\n[wave]\nfile=%s\n" % self.path)

    def env(self):
        return {"ALSOFT_DRIVERS": "wave", "ALSOFT_CONF": str(self.conf)}

    def seconds(self):
        """How much the game has mixed so far, read from the file's size and
        its header (channels, rate and sample size)."""
        try:
            data = self.path.read_bytes()
        except FileNotFoundError:
            return 0.0
        if len(data) < 44:
            return 0.0
        channels, rate = struct.unpack_from("<HI", data, 22)
        bits = struct.unpack_from("<H", data, 34)[0]
        return (len(data) - 44) / float(channels * rate * bits // 8)

    def mixed(self, seconds):
        return self.seconds() >= seconds

    def wait_mixed(self, seconds, what):
        """Waits until the game has mixed `seconds` of sound."""
        assert wait_until(20, self.mixed, seconds), "the game mixed no more than %.2f s %s" % (self.seconds(), what)

    def channel_rms(self, start, length, remix):
        """The RMS level in dBFS of one mix of the channels ("1" the left,
        "2" the right, "1v1,2v-1" their difference) over a stretch."""
        out = subprocess.run(["sox", str(self.path), "-n", "trim", "%.3f" % max(start, 0.0), "%.3f" % length,
                              "remix", remix, "stats"], stderr=subprocess.PIPE, text=True).stderr
        found = re.search(r"RMS lev dB\s+(-?[0-9.]+|-inf)", out)
        assert found, "sox could not read the recording: %s" % out
        return float(found.group(1))

    def stats(self, start=0.0, length=None):
        """sox's peak, RMS and loudest-50-ms levels in dBFS of the recording
        from `start` seconds on (for `length` seconds, or to the end)."""
        trim = ["trim", "%.3f" % max(start, 0.0)] + ([] if length is None else ["%.3f" % length])
        out = subprocess.run(["sox", str(self.path), "-n"] + trim + ["stats"],
                             stderr=subprocess.PIPE, text=True).stderr
        levels = {}
        for name, key in (("Pk lev dB", "peak"), ("RMS lev dB", "rms"), ("RMS Pk dB", "loudest")):
            found = re.search(r"%s\s+(-?[0-9.]+|-inf)" % name, out)
            assert found, "sox could not read the recording: %s" % out
            levels[key] = float(found.group(1))
        return levels


def best_table_full(data, *modes):
    """Fills data/best.dat with ten games of each mode far above any a case
    plays, so a game left goes to the menu, not to the sheet that asks the
    name of a new best game (test_best.py's)."""
    (data / "best.dat").write_text("".join("%d 1765891200 100000 600 - - Top\n" % mode
                                           for mode in sorted(modes) for _ in range(10)))


def seed_with_lanes(lanes, mode, dung_chance=10, speed_spread=50):
    """A seed (DRIZZLET_SEED) whose first drops fall in these lanes (1-3) and
    are no dung, in a game of `mode` with these tuning values: e.g. drops
    that a bucket left in the middle lane catches. Each drop draws from the
    C runtime's rand(), here glibc's own: its growth bonus (not in Arcade),
    whether it is dung (when dungChance is above 5), then its drip point."""
    libc = ctypes.CDLL(ctypes.util.find_library("c"))
    for seed in range(1, 1000000):
        libc.srand(seed)
        fits = True
        for lane in lanes:
            if mode != 3:
                libc.rand()
            if dung_chance > 5 and libc.rand() % dung_chance == dung_chance - 1:
                fits = False
                break
            if libc.rand() % 3 != lane - 1:
                fits = False
                break
        if fits:
            return seed
    raise AssertionError("no seed gives the lanes %s" % (lanes,))


# ---- recorded games: the file's frames, read as the game's own reader does ------

class _Bits:
    """The replay's stream of bits, the lowest bit of each byte first."""

    def __init__(self, data, start, end):
        self.data, self.at, self.end = data, start * 8, end * 8

    def bits(self, length):
        value = 0
        for i in range(length):
            assert self.at < self.end, "the replay ends inside its stream"
            value |= ((self.data[self.at // 8] >> (self.at % 8)) & 1) << i
            self.at += 1
        return value

    def gamma(self):
        length = 0
        while self.bits(1) == 0:
            length += 1
        value = 1
        for _ in range(length):
            value = (value << 1) | self.bits(1)
        return value

    def count(self):
        return self.gamma() - 1

    def signed(self):
        value = self.count()
        return -(value >> 1) - 1 if value & 1 else value >> 1

    def rice(self, code):
        k = code.parameter()
        quotient = 0
        while self.bits(1) == 1:
            quotient += 1
            if quotient == 32:
                quotient += self.count()
                break
        value = (quotient << k) | self.bits(k)
        code.saw(value)
        return value


class _Adaptive:
    """The Rice code's parameter, following the mean of what it coded."""

    def __init__(self):
        self.count, self.total = 1, 8

    def parameter(self):
        k = 0
        while k < 40 and (self.count << k) < self.total:
            k += 1
        return k

    def saw(self, value):
        self.total += min(value, 1 << 30)
        self.count += 1
        if self.count == 32:
            self.count //= 2
            self.total //= 2


def _unzigzag(value):
    return -(value >> 1) - 1 if value & 1 else value >> 1


def replay_frames(path):
    """What a replay holds of its frames: {"version", "mode", "speed", "day"
    (None but for a game of today's rain), "raced", "rain" (a race's drops, as
    (bonus, dung, lane)), "seconds": each frame's seconds of the clock,
    "counted": {frame: (catches, misses)}, and of its end "score", "lives",
    "play_time" (the board's seconds)}. Read here on its own, not by the game."""
    data = path.read_bytes()
    assert data[:4] == b"DRZR", "%s is no replay" % path
    version = data[4]
    bits = _Bits(data, 5, len(data) - 4)
    bits.bits(8 * bits.count())  # the game's version
    mode = bits.count()
    bits.bits(64)  # the tuning's spawn intervals
    bits.signed(), bits.signed()
    bits.bits(64)  # its start speed and growth
    bits.signed()
    bits.bits(2)  # the drip's sound, the mouse
    speed = bits.count() if version >= 2 else 100
    bits.bits(34)  # the generator and the seed
    bits.signed()  # when
    day, raced = None, False
    if version >= 3:
        day, raced = bits.signed(), bool(bits.bits(1))
        day = None if day == -1 else day
    seconds = []
    code, expected = _Adaptive(), 16667
    for _ in range(bits.count()):
        coded = bits.rice(code)
        if coded == 0:
            seconds.append(struct.unpack("<f", struct.pack("<I", bits.bits(32)))[0])
            continue
        micro = expected + _unzigzag(coded - 1)
        seconds.append(micro / 1e6)
        step = abs(micro - expected) // 8
        expected += step if micro >= expected else -step
    frames = len(seconds)
    for _ in range(bits.count()):  # the swings' surprises
        bits.count()
    pointer = [_Adaptive(), _Adaptive()]
    for _ in range(bits.count()):  # the inputs
        bits.count()
        if bits.bits(1):
            bits.rice(pointer[0]), bits.rice(pointer[1])
        else:
            bits.bits(4)
    counted, at = {}, 0
    for _ in range(bits.count()):
        at += bits.count()
        counted[at] = (bits.count(), bits.count())
    assert at < max(frames, 1), "counts past the last frame"
    bits.bits(32 * ((frames + 63) // 64))  # where the bucket stood
    rain = []
    if version >= 3:
        for _ in range(bits.count()):
            rain.append((bits.count(), bool(bits.bits(1)), bits.bits(2)))
    score, lives = bits.signed(), bits.signed()
    play_time = struct.unpack("<f", struct.pack("<I", bits.bits(32)))[0]
    return {"version": version, "mode": mode, "speed": speed, "day": day, "raced": raced, "rain": rain,
            "seconds": seconds, "counted": counted, "score": score, "lives": lives, "play_time": play_time}


class SpeechListener:
    """Takes one client on a local SSIP socket, answers as speech-dispatcher
    does, and keeps every SPEAK's text and every command line. Held, it
    reads nothing more: the game's side of the socket fills up."""

    def __init__(self, path):
        self.path = path
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(str(path))
        self.server.listen(1)
        self.client = None
        self.spoken = []
        self.commands = []
        self.held = threading.Event()
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        self.client, _ = self.server.accept()
        pending, text, in_text = b"", [], False
        while True:
            if self.held.is_set():
                time.sleep(0.01)
                continue
            try:
                data = self.client.recv(4096)
            except OSError:
                return
            if not data:
                return
            pending += data
            while b"\r\n" in pending:
                line, pending = pending.split(b"\r\n", 1)
                line = line.decode("utf-8")
                if in_text:
                    if line == ".":
                        with self.lock:
                            self.spoken.append("\n".join(text))
                        text, in_text = [], False
                        self.client.sendall(b"225-1\r\n225 OK MESSAGE QUEUED\r\n")
                    else:
                        text.append(line[1:] if line.startswith("..") else line)
                    continue
                with self.lock:
                    self.commands.append(line)
                if line == "SPEAK":
                    in_text = True
                    self.client.sendall(b"230 OK RECEIVING DATA\r\n")
                else:
                    self.client.sendall(b"200 OK\r\n")

    def said(self):
        with self.lock:
            return list(self.spoken)

    def waiting_bytes(self):
        """What the game has sent that the listener has not read yet."""
        return int.from_bytes(fcntl.ioctl(self.client, termios.FIONREAD, b"\0\0\0\0"), "little")

    def close(self):
        self.server.close()
        if self.client:
            self.client.close()
