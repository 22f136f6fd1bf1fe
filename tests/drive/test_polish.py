"""The real game in Polish: under LANG=pl_PL.UTF-8 it finds the Polish
catalogue the build compiled beside it and shows the menu, a game's side
panel and GAME OVER in Polish; under LANG=C (every other suite) the designed
English. Words are read back from screenshots by their shapes: the text a
box shows is set against the word drawn from the game's own font in each
language, and has to match the Polish one far better than the English one.
"""

import time

from PIL import Image, ImageDraw, ImageFont

import drive
import layout
import views
from drive import wait_until

POLISH = {"LANG": "pl_PL.UTF-8"}
FONT = drive.ROOT / "data" / "Arial.ttf"

# Each menu item's row, wide enough for its word in any language, clear of
# the next row and of the mode drops.
ITEM_ROWS = [(20, 230 + 80 * i, 360, 62) for i in range(4)]
MENU_WORDS = [("Play", "Graj"), ("Statistics", "Statystyki"), ("Credits", "Twórcy"), ("Exit", "Wyjście")]
# "GAME OVER!" turned upright (views.game_over_lines), with room for a longer word.
UPRIGHT_GAME_OVER_ROW = (40, 80, 285, 46)
GAME_OVER_WORDS = ("GAME OVER!", "KONIEC GRY!")
# The side panel's captions, on their lines between the rivets. "RECORD" and
# "REKORD", a letter apart, are too alike at this size to tell apart.
CAPTION_LINES = [(340, top - 3, 46, 13) for top in (42, 116, 291)]
CAPTION_WORDS = [("LIVES", "ŻYCIA"), ("SCORE", "WYNIK"), ("TIME", "CZAS")]


def is_caption(r, g, b):
    """The captions' grey (146, 158, 176) and its bright edges, not the panel's slate."""
    return b > 120 and g > 105


def mask(image, test):
    """The pixels that pass test(r, g, b), cut down to their bounding box: a
    set of (x, y) from the box's top-left corner."""
    width, height = image.size
    pixels = image.load()
    lit = {(x, y) for y in range(height) for x in range(width) if test(*pixels[x, y])}
    if not lit:
        return set()
    left = min(x for x, _ in lit)
    top = min(y for _, y in lit)
    return {(x - left, y - top) for x, y in lit}


def drawn(word, size, test):
    """The word as the game's font draws it in white on black, as a mask."""
    font = ImageFont.truetype(str(FONT), size)
    left, top, right, bottom = font.getbbox(word)
    image = Image.new("RGB", (right - left + 8, bottom - top + 8))
    ImageDraw.Draw(image).text((4 - left, 4 - top), word, font=font, fill=(255, 255, 255))
    return mask(image, test)


def likeness(shown, reference):
    """How well two masks overlap (shared over all pixels), at the best of
    a few pixels' shift either way."""
    if not shown or not reference:
        return 0.0
    best = 0.0
    for dx in range(-2, 3):
        for dy in range(-2, 3):
            moved = {(x + dx, y + dy) for x, y in reference}
            best = max(best, len(shown & moved) / len(shown | moved))
    return best


def word_shown(image, box, words, size, test=drive.is_text, least=0.45, margin=0.15):
    """Which of the (English, Polish) words the box shows: "en", "pl" or
    None when neither matches clearly; with both likenesses. Small words
    are drawn less alike by the game and by Pillow: they are judged with a
    lower least likeness and a narrower margin."""
    shown = mask(drive.crop(image, box), test)
    english, polish = (likeness(shown, drawn(word, size, test)) for word in words)
    if max(english, polish) < least or abs(english - polish) < margin:
        return None, english, polish
    return ("en" if english > polish else "pl"), english, polish


def menu_language(image):
    """The language of the four menu items, if all agree; None otherwise."""
    found = {word_shown(image, box, words, 45)[0] for box, words in zip(ITEM_ROWS, MENU_WORDS)}
    return found.pop() if len(found) == 1 else None


def menu_in(screen, language):
    return menu_language(screen.shot()) == language


def menu_report(image):
    return ["%s: %s (en %.2f, pl %.2f)" % ((words[0],) + word_shown(image, box, words, 45))
            for box, words in zip(ITEM_ROWS, MENU_WORDS)]


def captions_report(image):
    return [word_shown(image, box, words, 10, is_caption, least=0.3, margin=0.05)
            for box, words in zip(CAPTION_LINES, CAPTION_WORDS)]


def game_over_report(image):
    upright = image.rotate(layout.GAME_OVER_SLANT, center=layout.GAME_OVER_CORNER, resample=Image.NEAREST)
    return word_shown(upright, UPRIGHT_GAME_OVER_ROW, GAME_OVER_WORDS, 40)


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
