"""A machine with no sound device: the game plays in silence and says so in
one line, whatever it plays; a replay verified there prints its line alone."""

import subprocess
from pathlib import Path

import views
from drive import read_exact, wait_until
from helpers import best_table_full, quit_from_menu, tune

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
    best_table_full(scratch / "data", 3)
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


def test_replays_verified_with_no_display_and_no_sound_device_print_their_lines_alone(x_server, screen, scratch,
                                                                                      launch, game_binary, game_env):
    """--verify-replay needs neither a display nor a sound device: every
    golden game and two games just played verify there with an "ok" line
    each and nothing on the error output (asked for one, the system's sound
    libraries would say much there), and a damaged file among them has its
    own line and status 2."""
    tune(scratch / "data", startSpawnInterval=0.5, minSpawnInterval=0.5)
    for mode in (2, 3):
        game = launch(scratch)
        views.start_mode(screen, mode)
        assert wait_until(5, views.moving_now, screen), "nothing moves in the game"
        screen.tap("Escape")
        quit_from_menu(screen, game, "after a game", menu_first=True)
    played = sorted((scratch / "data" / "replays").glob("2*.replay"))
    assert len(played) == 2, "two games left %s" % [path.name for path in played]
    golden = sorted((Path(__file__).parent.parent / "gameplay" / "golden").glob("*.replay"))
    assert golden, "no golden games to verify"
    replays = [*golden, *played]
    env = {name: value for name, value in x_server.env({**game_env, **no_device(scratch)}).items() if name != "DISPLAY"}

    def verify(*files):
        return subprocess.run([str(game_binary), "--verify-replay", *map(str, files)], cwd=scratch, env=env,
                              capture_output=True, text=True, timeout=60)

    result = verify(*replays)
    assert result.returncode == 0, result.stdout + result.stderr
    assert result.stderr == "", result.stderr[:2000]
    lines = result.stdout.splitlines()
    assert len(lines) == len(replays) and all(line.endswith("  ok") for line in lines), result.stdout

    damaged = scratch / "damaged.replay"
    damaged.write_bytes(played[0].read_bytes()[:-9] + b"\0" * 9)
    result = verify(played[0], damaged, played[1])
    assert result.returncode == 2, result.stdout + result.stderr
    assert len(result.stdout.splitlines()) == 2, result.stdout
    assert result.stderr.count("\n") == 1 and "damaged.replay" in result.stderr, result.stderr
