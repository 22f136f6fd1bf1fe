"""The real game in Polish: under LANG=pl_PL.UTF-8 it finds the Polish
catalogue the build compiled beside it and shows the menu, a game's side
panel and GAME OVER in Polish; under LANG=C (every other suite) the designed
English. Words are read back from screenshots by their shapes: the text a
box shows is set against the word drawn from the game's own font in each
language, and has to match the Polish one far better than the English one.
"""

import time

import drive
import layout
import views
from drive import wait_until
from views import POLISH, captions_report, game_over_report, menu_in, menu_report


def play_to_game_over(screen):
    """From the menu: "Arcade" with its drop, the middle item, then standing
    still in the first lane until the lives are gone."""
    views.choose_mode(screen, 3)
    screen.click(layout.PLAY)
    screen.park()
    assert wait_until(5, views.game_now, screen), "no game after a click on the first item"
    panel = screen.shot()
    screen.press("Left")
    assert wait_until(60, views.lives_gone, screen), "the lives never went"
    assert wait_until(10, views.game_over_now, screen), "no GAME OVER lines"
    time.sleep(1.5)  # the mark of the end ebbs away
    return panel, screen.shot()


def test_polish_speaks_in_the_menu_a_game_and_game_over(screen, scratch, launch, note, work_dir):
    game = launch(scratch, env=POLISH)
    screen.park()
    assert wait_until(10, menu_in, screen, "pl"), "the menu is not in Polish: %s" % menu_report(screen.last_shot)
    menu = screen.last_shot
    menu.save(work_dir / "polish-menu.png")
    # The title is the game's name in every language.
    assert drive.text_pixels(menu, layout.TITLE_BOX) >= 750

    panel, over = play_to_game_over(screen)
    captions = captions_report(panel)
    assert [found for found, _, _ in captions] == ["pl"] * 3, "captions: %s" % captions
    found, english, polish = game_over_report(over)
    assert found == "pl", "GAME OVER in neither language: en %.2f, pl %.2f" % (english, polish)
    over.save(work_dir / "polish-game-over.png")
    screen.press("Escape")
    assert wait_until(10, menu_in, screen, "pl"), "no Polish menu after the game"
    note("menu %s; captions %s; KONIEC GRY! %.2f (en %.2f)" % (
        menu_report(menu), ["%.2f/%.2f" % (pl, en) for _, en, pl in captions], polish, english))
    screen.press("Escape")
    assert game.wait_exit(10) == 0


def test_under_lang_c_the_same_screens_speak_the_designed_english(screen, scratch, launch):
    game = launch(scratch, env={"LANG": "C"})
    screen.park()
    assert wait_until(10, menu_in, screen, "en"), "the menu is not in English: %s" % menu_report(screen.last_shot)
    panel, over = play_to_game_over(screen)
    captions = captions_report(panel)
    assert [found for found, _, _ in captions] == ["en"] * 3, "captions: %s" % captions
    assert game_over_report(over)[0] == "en", "GAME OVER: %s" % (game_over_report(over),)
    screen.press("Escape")
    assert wait_until(10, menu_in, screen, "en")
    screen.press("Escape")
    assert game.wait_exit(10) == 0
