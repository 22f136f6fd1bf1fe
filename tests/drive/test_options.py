"""The options sheet and the settings file on the real binary: the volume
heard through OpenAL's wave backend, a key bound anew in a game, full screen
at start, the file the sheet leaves, and a file of noise."""

import random
import re

import drive
import layout
import views
from drive import read_exact, wait_until
import helpers


def settings_file(scratch, **values):
    """Writes data/settings.txt with these settings (the others left out)."""
    (scratch / "data" / "settings.txt").write_text("".join("%s = %s\n" % item for item in values.items()))


def setting(scratch, name):
    """A setting's value as the file holds it now, None if it holds none."""
    found = re.search(r"^%s = (.*)$" % name, read_exact(scratch / "data" / "settings.txt"), re.M)
    return found.group(1) if found else None


def open_options(screen):
    views.wait_for_menu(screen)
    before = screen.shot()
    screen.press("o")
    assert wait_until(3, views.options_now, screen), "O did not open the options: %s" % views.options_problem(
        screen.last_shot)
    return before


def heard_at(screen, scratch, launch, volume):
    """The loudness (RMS, dBFS; -inf for silence) of two seconds of the menu,
    the rain under it, with the volume set to `volume` in the settings file."""
    recording = helpers.Recording(scratch, "heard-%d.wav" % volume)
    settings_file(scratch, volume=volume)
    game = launch(scratch, env=recording.env())
    views.wait_for_menu(screen)
    start = recording.seconds() + 1.0
    recording.wait_mixed(start + 2.0, "in the menu")
    helpers.quit_from_menu(screen, game, "after listening", menu_first=True)
    return recording.stats(start, 2.0)["rms"]


def test_the_volume_setting_is_heard(screen, new_scratch, launch, note):
    levels = {volume: heard_at(screen, new_scratch(), launch, volume) for volume in (100, 50, 0)}
    assert levels[100] > -60, "at 100 the menu is heard at %.1f dB RMS" % levels[100]
    # Half the amplitude is 6 dB down.
    assert abs(levels[50] - (levels[100] - 6.02)) < 1.5, "at 50 the menu is at %.1f dB, at 100 %.1f dB" % (
        levels[50], levels[100])
    assert levels[0] == float("-inf") or levels[0] < -90, "at 0 the menu is heard at %.1f dB" % levels[0]
    note("two seconds of the menu's rain: %s dB RMS at 100, 50 and 0" % ", ".join(
        str(levels[v]) for v in (100, 50, 0)))


def drip_of_a_step(screen, scratch, launch, start, key):
    """The loudest 50 ms heard around a volume step from `start` on the
    sheet, with no rain, in dBFS (-inf for silence); and the volume saved."""
    recording = helpers.Recording(scratch)
    settings_file(scratch, volume=start, ambience=0)
    game = launch(scratch, env=recording.env())
    open_options(screen)
    # The sheet's own sound of opening is long over a second later.
    recording.wait_mixed(recording.seconds() + 1.0, "with the sheet open")
    # On the recording's own time line: from a little before the step (the
    # mixer may run ahead of the key) to well after the drip, and the file
    # holds all of that before the sheet closes.
    stepped = recording.seconds()
    screen.press(key)
    recording.wait_mixed(stepped + 1.5, "after the step")
    screen.press("Escape")
    helpers.quit_from_menu(screen, game, "after the options", menu_first=True)
    return recording.stats(stepped - 0.2, 1.4)["loudest"], setting(scratch, "volume")


def test_a_volume_step_plays_the_drip_at_the_new_volume(screen, new_scratch, launch, note):
    levels = {}
    for volume, start, key in [(100, 90, "Right"), (50, 60, "Left"), (0, 10, "Left")]:
        levels[volume], saved = drip_of_a_step(screen, new_scratch(), launch, start, key)
        assert saved == str(volume), "the file holds volume %s after a step to %d" % (saved, volume)
    assert levels[100] > -40, "no drip heard after a step to 100 (%.1f dB)" % levels[100]
    assert abs(levels[50] - (levels[100] - 6.02)) < 1.5, "the drip at 50 is at %.1f dB, at 100 %.1f dB" % (
        levels[50], levels[100])
    assert levels[0] == float("-inf") or levels[0] < -90, "the drip at 0 is heard at %.1f dB" % levels[0]
    note("the drip of a step, loudest 50 ms: %s dB RMS at 100, 50 and 0" % ", ".join(
        str(levels[v]) for v in (100, 50, 0)))


def test_a_key_bound_on_the_sheet_moves_the_bucket_and_the_old_one_no_longer_does(screen, scratch, launch, note):
    game = launch(scratch)
    open_options(screen)
    # Down to "Left", under the rows before it in the settings' table; K, then
    # L, become its keys: Left and A are gone from it.
    for key in ["Down"] * layout.SETTINGS_ROWS.index("left") + ["Return", "k", "Return", "l", "Escape"]:
        screen.press(key)
    assert setting(scratch, "left") == "L K", "the file holds left = %s" % setting(scratch, "left")
    views.start_mode(screen, 1)
    start = views.bucket_x(screen.shot())
    assert start is not None, "no bucket"

    # A held for a second of the game's own clock moves nothing; K held
    # moves the bucket left, 30 pixels within 5 s of waiting.
    screen.hold("a")
    views.game_seconds_pass(screen, 1)
    screen.release("a")
    old = views.bucket_x(screen.shot()) - start
    assert abs(old) < 3, "A, no longer Left's, held a second moved the bucket by %.0f" % old
    screen.hold("k")
    moved = wait_until(5, lambda: (views.bucket_x(screen.shot()) or start) < start - 30)
    screen.release("k")
    new = (views.bucket_x(screen.last_shot) or start) - start
    assert moved, "K, bound to Left, held 5 s moved the bucket by %.0f" % new
    screen.press("Escape")
    helpers.quit_from_menu(screen, game, "after the game", menu_first=True)
    note("A moved the bucket by %.0f px, K by %.0f px" % (old, new))


def test_fullscreen_at_start_fills_the_screen(screen, x_server, scratch, launch, note):
    settings_file(scratch, fullscreen=1)
    game = launch(scratch)
    assert wait_until(5, lambda: (game.window_box() or (0, 0, 0, 0))[2:] == x_server.size), \
        "the window is %s on a %dx%d screen" % (game.window_box(), *x_server.size)
    window = views.follow_window(screen, game)
    assert window[:2] == (0, 0), "the full screen window stands at %s" % (window[:2],)
    views.wait_for_menu(screen, what="no menu full screen")
    screen.press("F11")
    assert wait_until(5, lambda: (game.window_box() or (0, 0, 0, 0))[2:] == (layout.WIDTH, layout.HEIGHT)), \
        "F11 gave a window of %s" % (game.window_box(),)
    views.follow_window(screen, game)
    helpers.quit_from_menu(screen, game, "windowed again", menu_first=True)
    assert setting(scratch, "fullscreen") == "1", "F11 changed the setting"
    note("fullscreen = 1 opened %s on a %dx%d screen" % (window, *x_server.size))


def test_o_opens_the_sheet_and_escape_closes_it_leaving_the_change_in_the_file(screen, scratch, launch, note):
    game = launch(scratch)
    menu = open_options(screen)
    sheet = screen.shot()
    assert drive.text_pixels(sheet, (20, 80, 360, 400)) > 2000, "the sheet shows no rows"
    screen.press("Down")
    screen.press("Down")
    screen.press("Return")  # full screen at start: on
    screen.press("Escape")
    views.wait_for_menu(screen, what="Escape did not bring the menu back")
    assert game.running(), "Escape on the sheet ended the game"
    assert setting(scratch, "fullscreen") == "1"
    assert drive.differing_text_pixels(menu, screen.shot(), layout.STATISTICS_BOX) < 50
    helpers.quit_from_menu(screen, game, "after the sheet", menu_first=True)
    note("fullscreen = %s in the file after O, Down, Down, Enter, Escape" % setting(scratch, "fullscreen"))


def test_a_settings_file_of_noise_still_gives_a_menu_and_a_game(screen, scratch, launch, note):
    noise = random.Random(17).randbytes(8000) + b"\nvolume = 300\nleft = Nothing\n=\n\xef\xbb\xbf"
    (scratch / "data" / "settings.txt").write_bytes(noise)
    game = launch(scratch)
    views.wait_for_menu(screen, what="no menu over a file of noise")
    views.start_mode(screen, 2)
    screen.press("Left")  # the default keys work
    assert wait_until(3, lambda: (views.bucket_x(screen.shot()) or 999) < 100), "Left did not take the first lane"
    screen.press("Escape")
    helpers.quit_from_menu(screen, game, "after a game over noise", menu_first=True)
    assert (scratch / "data" / "settings.txt").read_bytes() == noise, "the game rewrote a settings file no one changed"
    note("8000 bytes of noise: menu, a game of Mixed, Left took the first lane")


def test_a_click_on_options_opens_the_sheet_and_a_click_beside_it_closes_it(screen, scratch, launch, note):
    game = launch(scratch)
    views.wait_for_menu(screen)
    screen.click(layout.OPTIONS)
    screen.park()
    assert wait_until(3, views.options_now, screen), "a click on OPTIONS did not open the options: %s" % (
        views.options_problem(screen.last_shot))
    screen.click(layout.NOWHERE)
    views.wait_for_menu(screen, what="a click beside the sheet did not close it")
    helpers.quit_from_menu(screen, game, "after a click beside the sheet", menu_first=True)
    assert not (scratch / "data" / "settings.txt").exists(), "a look at the options wrote the settings file"
    note("a click on OPTIONS opened the sheet, a click beside its rows closed it, nothing written")
