"""The real game in Polish: under LANG=pl_PL.UTF-8 it finds the Polish
catalogue the build compiled beside it and shows the menu, a game's side
panel and GAME OVER in Polish; under LANG=C (every other suite) the designed
English. Words are read back from screenshots by their shapes: the text a
box shows is set against the word drawn from the game's own font in each
language, and has to match the Polish one far better than the English one.
"""

import pytest

import drive
import layout
import views
from drive import wait_until
from views import POLISH, captions_report, game_over_report, menu_in, menu_report


def play_to_game_over(screen):
    """From the menu: "Arcade" with its drop, the middle item, then standing
    still in the first lane until the lives are gone and the scene rests."""
    views.choose_mode(screen, 3)
    screen.click(layout.PLAY)
    screen.park()
    assert wait_until(5, views.game_now, screen), "no game after a click on the first item"
    panel = screen.shot()
    screen.press("Left")
    views.wait_for_game_over(screen, "idle")
    # The mark of the end ebbs away.
    assert wait_until(5, views.playfield_settled, screen), "the GAME OVER! scene never came to rest"
    return panel, screen.shot()


# The language a player's LANG asks for, and what its screens say.
LANGUAGES = [
    pytest.param(POLISH, "pl", id="Polish under pl_PL.UTF-8"),
    pytest.param({"LANG": "C"}, "en", id="the designed English under C"),
]


@pytest.mark.parametrize("env, language", LANGUAGES)
def test_the_menu_a_game_and_game_over_speak_the_language(screen, scratch, launch, note, work_dir, env, language):
    game = launch(scratch, env=env)
    screen.park()
    assert wait_until(10, menu_in, screen, language), "the menu is not in %s: %s" % (language, menu_report(
        screen.last_shot))
    menu = screen.last_shot
    menu.save(work_dir / ("%s-menu.png" % language))
    # The title is the game's name in every language.
    assert drive.text_pixels(menu, layout.TITLE_BOX) >= 750

    panel, over = play_to_game_over(screen)
    captions = captions_report(panel)
    assert [found for found, _, _ in captions] == [language] * 3, "captions: %s" % captions
    found, english, polish = game_over_report(over)
    assert found == language, "GAME OVER not in %s: en %.2f, pl %.2f" % (language, english, polish)
    over.save(work_dir / ("%s-game-over.png" % language))
    screen.press("Escape")
    assert wait_until(10, menu_in, screen, language), "no menu in %s after the game" % language
    note("menu %s; captions %s; GAME OVER en %.2f, pl %.2f" % (
        menu_report(menu), ["%.2f/%.2f" % (pl, en) for _, en, pl in captions], english, polish))
    screen.press("Escape")
    assert game.wait_exit(10) == 0
