"""The spoken menus on the real binary: a speech-dispatcher of the test's own,
a small SSIP listener on a socket in the case's folder that SPEECHD_ADDRESS
points the game at, tells what the game asked it to say."""

import time

import pytest

import drive
import views
from drive import wait_until
import helpers


@pytest.fixture
def listener(scratch):
    heard = helpers.SpeechListener(scratch / "speechd.sock")
    yield heard
    heard.close()


def spoken_game(scratch, launch, listener, **settings):
    (scratch / "data" / "settings.txt").write_text(
        "".join("%s = %s\n" % item for item in dict(speech=1, mouse=0, **settings).items()))
    return launch(scratch, env={"SPEECHD_ADDRESS": "unix_socket:%s" % listener.path})


@pytest.mark.parametrize("language, words", [
    ("en", ["Drizzlet. Realistic", "Play", "Statistics", "Mixed", "Options. Volume, 100"]),
    ("pl", ["Drizzlet. Realistyczny", "Graj", "Statystyki", "Mieszany", "Opcje. G\u0142o\u015bno\u015b\u0107, 100"]),
])
def test_the_menu_is_spoken_as_it_is_lit_in_the_games_language(screen, scratch, launch, listener, note, language,
                                                              words):
    game = spoken_game(scratch, launch, listener, language=language)
    screen.park()
    assert wait_until(5, views.menu_shown, screen), "no menu"
    assert wait_until(5, lambda: words[0] in listener.said()), "the menu's opening was not said: %s" % listener.said()
    assert "SET SELF LANGUAGE %s" % language in listener.commands
    for key, word in zip(["Down", "Down", "Right", "o"], words[1:]):
        screen.press(key)
        assert wait_until(3, lambda: listener.said()[-1] == word), "after %s, said %s, not %r" % (
            key, listener.said()[-3:], word)
    screen.press("Escape")  # the options closed
    assert wait_until(3, lambda: listener.said()[-1].startswith("Drizzlet")), "back in the menu, said %s" % (
        listener.said()[-2:])
    screen.press("Escape")
    helpers.expect_exit(game, "Escape in the spoken menu")
    note("%s: the listener was asked to say %s" % (language, " | ".join(listener.said())))


def test_a_listener_that_stops_reading_holds_up_no_frame(screen, scratch, launch, listener, note):
    game = spoken_game(scratch, launch, listener)
    views.wait_for_menu(screen)
    assert wait_until(5, lambda: listener.said()), "nothing was said"
    listener.held.set()
    # Keys in batches, each lighting another item and saying it, until the
    # game's side of the socket is full: what waits unread stops growing.
    stuck = 0
    unread = []
    for batch in range(60):
        for _ in range(20):
            screen.tap("Down")
            screen.tap("Up")
        time.sleep(0.05)
        unread.append(listener.waiting_bytes())
        stuck = stuck + 1 if len(unread) > 1 and unread[-1] == unread[-2] else 0
        if stuck >= 5:
            break
    assert stuck >= 5, "the game's socket never filled: %s bytes waiting" % unread[-5:]
    # Still every key is taken at once: O opens the options, Escape closes them, Escape quits.
    screen.press("o")
    assert wait_until(3, lambda: views.menu_problem(screen.shot()) is not None), "O did not open the options"
    screen.press("Escape")
    views.wait_for_menu(screen, what="the options did not close")
    screen.press("Escape")
    assert game.wait_exit(5) == 0, "the game did not quit with the listener stuck"
    note("listener held after %d texts: %d bytes left unread, %d batches of 40 keys later the game "
         "still took O and Escape at once" % (len(listener.said()), unread[-1], len(unread)))


def test_without_speech_dispatcher_one_note_and_silence(screen, scratch, launch, note):
    (scratch / "data" / "settings.txt").write_text("speech = 1\n")
    game = launch(scratch, env={"SPEECHD_ADDRESS": "unix_socket:%s" % (scratch / "nobody.sock")})
    views.wait_for_menu(screen)
    screen.press("Down")
    screen.press("Down")
    helpers.quit_from_menu(screen, game, "without speech", menu_first=True)
    lines = [line for line in drive.own_stderr_lines(scratch) if "speech" in line]
    assert len(lines) == 1, "the game said about speech: %s" % lines
    note("no speech-dispatcher: %s" % lines[0])
