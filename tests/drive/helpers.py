"""What the test modules share beyond the harness (drive.py) and the screen
readers (views.py): how a game is expected to end and how its tuning file is
rewritten. Test modules import from here, never from one another."""

import re
import struct
import subprocess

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


def tune(data, **values):
    """Rewrites data/config.dat with some of its values changed (by label)."""
    path = data / "config.dat"
    lines = [line.split() for line in read_exact(path).splitlines() if line.strip()]
    path.write_text("".join("%s %s\n" % (label, values.pop(label, value)) for label, value in lines))
    assert not values, "no such tuning values: %s" % ", ".join(values)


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
