"""The game played by ear: OpenAL's wave backend writes the game's stereo mix
to a file, and sox measures each channel. The sounds of a drop (its leaving
the nozzle, the catch, the miss and the life it costs) come from its lane and
the bucket's knock from the bucket; the rain, the menu and GAME OVER come
from the middle."""

import views
from drive import wait_until
from helpers import Recording

# What sounds besides the catches: the misses, the lives, the end, the drops
# leaving their nozzles, the rain. Without them a recording holds the catches
# (and the bucket's one knock as it goes to its lane).
NOT_CATCHES = ["pudlo.ogg", "zycie.ogg", "koniec.ogg", "nowyrekord.ogg", "oderwanie.ogg", "deszcz.ogg"]


def arcade_games(screen, scratch, launch, lanes, panning=1):
    """Arcade games one after another, the bucket held in the given lane of
    each (1 left, 3 right) until its GAME OVER!; returns the recording and
    the stretch of it each game filled."""
    (scratch / "data" / "settings.txt").write_text("mouse = 0\nhints = 0\npanning = %d\n" % panning)
    recording = Recording(scratch)
    game = launch(scratch, env=recording.env())
    views.start_mode(screen, 3)
    stretches = []
    for number, lane in enumerate(lanes):
        if number:
            # Enter at GAME OVER! plays the mode again at once.
            screen.press("Return")
            assert wait_until(5, views.game_now, screen), "no second game after Enter"
        screen.tap("Left" if lane == 1 else "Right")
        start = recording.seconds()
        assert wait_until(90, views.lives_gone, screen), "lives still shown after 90 s"
        stretches.append((start, recording.seconds() - start))
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after the games")
    screen.press("Escape")
    assert game.wait_exit(5) == 0, "the game did not quit from the menu"
    return recording, stretches


def balance(recording, stretch):
    """How much louder the left channel is than the right, in dB."""
    return recording.channel_rms(*stretch, "1") - recording.channel_rms(*stretch, "2")


def test_the_catches_are_heard_on_the_side_the_bucket_holds(screen, scratch, launch, note):
    for name in NOT_CATCHES:
        (scratch / "data" / name).unlink()
    recording, (left, right) = arcade_games(screen, scratch, launch, [1, 3])
    held_left, held_right = balance(recording, left), balance(recording, right)
    # Every catch of the first game was in the left lane, of the second in the right.
    assert held_left > 10.0, "the bucket held left, its catches leaned %.1f dB to the left" % held_left
    assert held_right < -10.0, "the bucket held right, its catches leaned %.1f dB to the left" % held_right
    note("the catches alone: bucket held left, the left channel %+.1f dB over the right (%.1f s of game); "
         "held right, %+.1f dB (%.1f s)" % (held_left, left[1], held_right, right[1]))


def test_the_channels_differ_with_placement_and_are_one_without(screen, scratch, new_scratch, launch, note):
    placed, (on,) = arcade_games(screen, scratch, launch, [1])
    difference = placed.channel_rms(*on, "1v1,2v-1")
    each = placed.channel_rms(*on, "1")
    # Not one sound twice: the difference of the channels is nearly as loud as either.
    assert difference > each - 12.0, "panning = 1: left and right differ by only %.1f dBFS RMS" % difference

    flat, (off,) = arcade_games(screen, new_scratch(), launch, [1], panning=0)
    both = flat.channel_rms(*off, "1")
    same = flat.channel_rms(*off, "1v1,2v-1")
    assert both > -40.0, "the game was silent (%.1f dBFS RMS)" % both
    assert same < both - 40.0, "panning = 0: left and right still differ by %.1f dBFS RMS" % same
    note("panning = 1: each channel %.1f dBFS RMS, their difference %.1f; panning = 0: %.1f and %s"
         % (each, difference, both, same))
