"""What a game sounds like, heard through OpenAL's wave backend: the game's
mix written to a file, measured with sox."""

import re
import subprocess

import views
from drive import wait_until


def play_idle_arcade(screen, scratch, launch, mute_in_menu=False):
    """An Arcade game left to its GAME OVER!, then back to the menu and out;
    returns the peak level of everything the game played, in dBFS."""
    recording = scratch / "heard.wav"
    (scratch / "alsoft.conf").write_text("drivers=wave\n[wave]\nfile=%s\n" % recording)
    game = launch(scratch, env={"ALSOFT_DRIVERS": "wave", "ALSOFT_CONF": str(scratch / "alsoft.conf")})
    views.wait_for_menu(screen)
    if mute_in_menu:
        screen.press("m")
    views.start_mode(screen, 3)
    assert wait_until(45, views.lives_gone, screen), "lives still shown after 45 s"
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after the game")
    screen.press("Escape")
    assert game.wait_exit(5) == 0, "the game did not quit from the menu"
    stats = subprocess.run(["sox", str(recording), "-n", "stats"], stderr=subprocess.PIPE, text=True).stderr
    peak = re.search(r"Pk lev dB\s+(-?[0-9.]+|-inf)", stats)
    assert peak, "sox could not read the recording: %s" % stats
    return float(peak.group(1))


def test_misses_sound_with_the_drip_switched_off(screen, scratch, launch, note):
    config = scratch / "data" / "config.dat"
    config.write_text(config.read_text().replace("sound 1", "sound 0"))
    peak = play_idle_arcade(screen, scratch, launch)
    # The misses, the lives and GAME OVER peak at about -6 dBFS each.
    assert peak > -20.0, "a game of misses peaked at %.1f dBFS with the drip off" % peak
    note("drip off in config.dat: a game of misses peaked at %.1f dBFS" % peak)


def test_m_in_the_menu_silences_the_whole_game(screen, scratch, launch, note):
    peak = play_idle_arcade(screen, scratch, launch, mute_in_menu=True)
    assert peak == float("-inf") or peak < -90.0, "muted, the game still peaked at %.1f dBFS" % peak
    note("M in the menu: the game's mix peaked at %s dBFS" % peak)
