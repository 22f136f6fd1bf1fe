"""What the game sounds like, heard through OpenAL's wave backend: the game's
mix written to a file, measured with sox. The rain loops under everything at
about -24 dBFS; a miss, a lost life and GAME OVER peak near -6 dBFS."""

import views
from drive import wait_until
from helpers import MIX_AHEAD, Recording


def play_idle_arcade(screen, scratch, launch, mute_in_menu=False):
    """An Arcade game left to its GAME OVER!, then back to the menu and out;
    returns the levels of what the game played on the recording's own time
    line: from the moment M was pressed in the menu when it is, else only the
    game's, from a second after it showed (the click on "Play" mixed
    before) to a second and a half after its lives were gone (GAME OVER's
    sound mixed, the menu's sounds not yet)."""
    recording = Recording(scratch)
    game = launch(scratch, env=recording.env())
    views.wait_for_menu(screen)
    start = None
    if mute_in_menu:
        screen.press("m")
        start = recording.seconds() + MIX_AHEAD
    views.start_mode(screen, 3)
    if start is None:
        start = recording.seconds() + 1.0
        recording.wait_mixed(start, "in the game's first second")
    views.wait_for_game_over(screen, "idle")
    end = recording.seconds() + 1.5
    recording.wait_mixed(end, "after GAME OVER")
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after the game")
    screen.press("Escape")
    assert game.wait_exit(5) == 0, "the game did not quit from the menu"
    return recording.stats(start, None if mute_in_menu else end - start)


def test_misses_sound_with_the_drip_switched_off(screen, scratch, launch, note):
    config = scratch / "data" / "config.dat"
    config.write_text(config.read_text().replace("sound 1", "sound 0"))
    # A drop leaving the nozzle and the bucket arriving in a lane are heard
    # too, and the nozzle's plip is loud: without their files (logged, the
    # game goes on) what is left is the drip, switched off, the rain and the
    # misses, lives and GAME OVER.
    for name in ["oderwanie.ogg", "przesuw.ogg"]:
        (scratch / "data" / name).unlink()
    levels = play_idle_arcade(screen, scratch, launch)
    # The rain alone peaks near -24 dBFS: only the misses, lives lost and
    # GAME OVER reach this.
    assert levels["peak"] > -12.0, "a game of misses peaked at %.1f dBFS with the drip off" % levels["peak"]
    note("drip off in config.dat: a game of misses peaked at %.1f dBFS" % levels["peak"])


def test_m_in_the_menu_silences_the_whole_game(screen, scratch, launch, note):
    levels = play_idle_arcade(screen, scratch, launch, mute_in_menu=True)
    peak = levels["peak"]
    assert peak == float("-inf") or peak < -90.0, "muted, the game still peaked at %.1f dBFS" % peak
    note("M in the menu: the rest of the session peaked at %s dBFS (the rain, a game, the menu again)" % peak)


def test_the_rain_plays_under_the_menu(screen, scratch, launch, note):
    recording = Recording(scratch)
    game = launch(scratch, env=recording.env())
    views.wait_for_menu(screen)
    start = recording.seconds()
    assert wait_until(20, recording.mixed, start + 3.0), "the game mixed no sound for 3 s"
    screen.press("Escape")
    assert game.wait_exit(5) == 0, "the game did not quit from the menu"
    levels = recording.stats(start)
    # Soft, steady and always there: quieter than every event, but never silent.
    assert -34.0 < levels["peak"] < -15.0, "the menu's rain peaked at %.1f dBFS" % levels["peak"]
    assert levels["rms"] > -50.0, "the menu's rain is at %.1f dBFS RMS" % levels["rms"]
    note("the menu alone: the rain peaked at %.1f dBFS, RMS %.1f dBFS" % (levels["peak"], levels["rms"]))
