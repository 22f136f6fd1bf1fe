"""A machine with no sound device: the game plays in silence and says so in
one line, whatever it plays; a replay verified there prints its line alone."""

import subprocess
from pathlib import Path

import drive
import views
from drive import read_exact, wait_until
from helpers import quit_from_menu, tune

SILENCE = "drizzlet: no sound device; the game plays in silence"


def no_device(scratch):
    """OpenAL Soft sent to ALSA for a device that is not there: nothing opens,
    and both say so at length, as on a machine with no sound card."""
    conf = scratch / "no-device.conf"
    conf.write_text("[alsa]\ndevice = drizzlet-no-such-device\n")
    return {"ALSOFT_DRIVERS": "alsa", "ALSOFT_CONF": str(conf), "ALSOFT_LOGLEVEL": None}


def test_a_game_without_a_sound_device_says_so_once(screen, scratch, launch, note):
    # Drops fast and often, so misses, lost lives and GAME OVER all sound.
    tune(scratch / "data", startSpawnInterval=0.3, minSpawnInterval=0.3, startSpeed=400)
    game = launch(scratch, env=no_device(scratch))
    views.start_mode(screen, 3)
    assert wait_until(30, views.lives_gone, screen), "the lives of an Arcade game left alone never went"
    assert wait_until(5, views.game_over_now, screen), "no GAME OVER!"
    screen.tap("m")
    screen.tap("Escape")
    quit_from_menu(screen, game, "after a silent game", menu_first=True)
    lines = read_exact(scratch / "stderr.txt").splitlines()
    assert lines == [SILENCE], "the error output of a game without a sound device:\n%s" % "\n".join(lines[:20])
    assert not (scratch / "error_log.txt").exists(), "a missing device logged as a missing file"
    note("a whole Arcade game without a sound device: one line on stderr")


def test_a_replay_verified_without_a_sound_device_prints_its_line_alone(x_server, scratch, game_binary, game_env):
    replays = sorted((Path(__file__).parent.parent / "gameplay" / "golden").glob("*.replay"))
    assert replays, "no golden games to verify"
    result = subprocess.run([str(game_binary), "--verify-replay", *map(str, replays)], cwd=scratch,
                            env=x_server.env({**game_env, **no_device(scratch)}), capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stdout + result.stderr
    assert result.stderr == "", result.stderr[:2000]
    lines = result.stdout.splitlines()
    assert len(lines) == len(replays) and all(line.endswith("  ok") for line in lines), result.stdout
