"""What the game's screen shows, read from screenshots, and the moves a
player makes from one screen to the next."""

import subprocess
import time

from PIL import Image, ImageDraw, ImageFont

import drive
import layout
from drive import text_pixels, wait_until


def menu_problem(image):
    """What is missing from the menu in a screenshot; None when it shows."""
    for box, least in layout.MENU_TEXT:
        found = text_pixels(image, box)
        if found < least:
            return "menu text box %s has %d text pixels (< %d)" % (box, found, least)
    for box in layout.MENU_BARE:
        found = text_pixels(image, box)
        if found > 10:
            return "backdrop box %s has %d text pixels" % (box, found)
    return None


def menu_now(screen):
    """The whole menu shows: title, items and bare backdrop."""
    return menu_problem(screen.shot()) is None


def menu_shown(screen):
    """The menu's "Statistics" item shows, whatever media the backdrop lacks."""
    return text_pixels(screen.shot(), layout.STATISTICS_BOX) >= 600


def menu_gone(screen):
    return text_pixels(screen.shot(), layout.STATISTICS_BOX) < 50


def game_now(screen):
    """A game shows: lives on the side panel, no menu item."""
    image = screen.shot()
    return drive.life_pixels(image) >= 300 and text_pixels(image, layout.STATISTICS_BOX) < 50


def statistics_now(screen):
    return text_pixels(screen.shot(), layout.RECORD_LABEL_BOX) >= 120


def options_problem(image):
    """What shows that the options sheet is not open; None when it is: its
    first row ("Volume" and its bar) lit in the hover colour, where neither
    the menu nor the statistics sheet has anything of it, and the menu
    itself not shown."""
    lit = drive.count(image, layout.OPTIONS_FIRST_ROW_BOX, is_cyan)
    if lit < 150:
        return "the first row has %d lit pixels" % lit
    if menu_problem(image) is None:
        return "the menu shows"
    return None


def options_now(screen):
    return options_problem(screen.shot()) is None


def game_over_now(screen):
    return text_pixels(screen.shot(), layout.GAME_OVER_BOX) >= 800


def mode_now(screen, mode):
    return drive.mode_pixels(screen.shot(), mode) >= 60


def paused_shown(image):
    """A shot shows the paused game: "PAUSED" and the line under it."""
    return (drive.text_pixels(image, layout.PAUSED_BOX) >= 400
            and drive.text_pixels(image, layout.PAUSE_HINT_BOX) >= 150)


def paused_now(screen):
    return paused_shown(screen.shot())


def lives_gone(screen):
    return drive.life_pixels(screen.shot()) < 5


def time_ticked(screen, before):
    """The play time on the side panel shows another second than in `before`."""
    return drive.differing_pixels(before, screen.shot(), layout.TIME_BOX) > 10


def game_seconds_pass(screen, seconds):
    """Waits for the game's own clock to show `seconds` new seconds."""
    for _ in range(seconds):
        before = screen.shot()
        assert wait_until(5, time_ticked, screen, before), "the play time stood still for 5 s"


def moving_now(screen):
    """Two screenshots a moment apart differ in the playfield: something falls."""
    before = screen.shot()
    time.sleep(0.2)
    return drive.differing_pixels(before, screen.shot(), layout.PLAYFIELD_BOX) > 20


def playfield_settled(screen):
    first = screen.shot()
    time.sleep(0.2)
    return drive.differing_pixels(first, screen.shot(), layout.PLAYFIELD_BOX) == 0


def drops_seen(screen):
    return bool(drive.drop_bands(screen.shot()))


# How long a game may take to reach its GAME OVER!, by how it is played: the
# lives of a game nobody plays go within 45 s (its drops come a second apart
# and speed up); one played before it is left alone ends within a minute of
# drops 3 s apart; one tuned to drop every 0.2 s, within a minute too.
GAME_OVER_WITHIN = {"idle": 45, "played": 60, "fast drops": 60}


def wait_for_game_over(screen, how):
    """Waits for the lives to go and "GAME OVER!" to show, within the bound
    of GAME_OVER_WITHIN[how]; fails the case saying which did not come."""
    seconds = GAME_OVER_WITHIN[how]
    assert wait_until(seconds, lives_gone, screen), "lives still shown %d s into a game %s" % (seconds, how)
    assert wait_until(3, game_over_now, screen), "no GAME OVER! text 3 s after the lives went (%s)" % how


def is_gold(r, g, b):
    """The name sheet's place line and the best games' newest line (layout.GOLD)
    and its edges over the dark page."""
    return r > layout.GOLD[0] - 55 and abs(g - layout.GOLD[1]) < 45 and abs(b - layout.GOLD[2]) < 56


def name_sheet_shown(image):
    """"New best game!" with its gold place line under it."""
    return drive.count(image, (20, 86, 360, 26), is_gold) > 60 and drive.text_pixels(image, (60, 38, 280, 40)) > 150


def name_sheet_now(screen):
    return name_sheet_shown(screen.shot())


def lit_places_of(image):
    """The places of the table's page whose line shows in gold."""
    return [place for place in range(1, 11) if drive.count(image, layout.best_line_box(place), is_gold) > 40]


def best_page_lit(image):
    """The best games' page with a line lit in gold, as it opens after a name."""
    return bool(lit_places_of(image))


def lit_places(screen):
    return lit_places_of(screen.shot())


def is_replay_red(r, g, b):
    """The REPLAY sign's colour (ReplayWatch's) and its edges over the board."""
    red, green, blue = layout.REPLAY_RED
    return r > red - 55 and abs(g - green) < 40 and abs(b - blue) < 40


def replay_sign_pixels(screen):
    """The REPLAY sign's pixels in the board's top-left corner."""
    return drive.count(screen.shot(), (4, 4, 90, 26), is_replay_red)


def wait_for_menu(screen, seconds=5, what="no menu"):
    """The menu, once it shows. A game just left that made the table of best
    games brings its name sheet over the menu first, and then the table with
    the game lit: Escape stores the game under a dash, as a player who gives
    no name does, and Enter leaves the table for the menu (Escape there
    would end the program, as on the statistics)."""
    screen.park()

    def menu_or_sheet(screen):
        image = screen.shot()
        return menu_problem(image) is None or name_sheet_shown(image)

    if wait_until(seconds, menu_or_sheet, screen) and name_sheet_shown(screen.last_shot):
        screen.press("Escape")

        def menu_or_table(screen):
            image = screen.shot()
            return menu_problem(image) is None or best_page_lit(image)

        if wait_until(seconds, menu_or_table, screen) and best_page_lit(screen.last_shot):
            screen.press("Return")
    assert wait_until(seconds, menu_now, screen), "%s: %s" % (what, menu_problem(screen.last_shot))


def choose_mode(screen, mode, seconds=3):
    """From the menu: a click on the mode's drop, which lights up."""
    screen.click(layout.mode_drop(mode))
    screen.park()
    assert wait_until(seconds, mode_now, screen, mode), "mode drop %d not chosen after a click" % mode


def start_mode(screen, mode):
    """From the menu: the mode chosen with its drop, then "Play"."""
    wait_for_menu(screen)
    choose_mode(screen, mode)
    screen.click(layout.PLAY)
    screen.park()
    assert wait_until(5, game_now, screen), "no game after clicking Play"


def play_and_leave(screen, mode=None, seconds=0.5, visit_lanes=False, patience=5):
    """From the menu: a game of the mode (of the one chosen, with None)
    played for `seconds`, left, back at the menu. With `visit_lanes`,
    halfway through the bucket also stands half a second in each lane, so
    the game surely moves it to three places. `patience` bounds each wait
    for a screen (longer under Wine)."""
    if mode is None:
        wait_for_menu(screen, seconds=2 * patience, what="no menu to play from")
        screen.click(layout.PLAY)
        screen.park()
        assert wait_until(2 * patience, game_now, screen), "no game %d s after clicking Play" % (2 * patience)
    else:
        start_mode(screen, mode)
    if visit_lanes:
        play_arcade(screen, seconds / 2)
        # play_arcade starts again from the middle lane, where this ends.
        for lane in (1, 3, 2):
            screen.tap(layout.LANE_KEYS[lane])
            time.sleep(0.5)
        play_arcade(screen, seconds / 2)
    else:
        play_arcade(screen, seconds)
    screen.press("Escape")
    wait_for_menu(screen, seconds=2 * patience, what="no menu after leaving mode %s" % (mode or "chosen"))


def play_arcade(screen, seconds):
    """Plays Mixed or Arcade for `seconds`: whenever the lowest drop is in
    another lane, the bucket jumps there."""
    until = time.monotonic() + seconds
    lane = 2
    while time.monotonic() < until:
        want = drive.next_lane(screen.shot())
        if want and want != lane:
            screen.tap(layout.LANE_KEYS[want])
            lane = want
        time.sleep(0.01)


# ---- letterboxed windows, the keyboard's highlight, the bucket, GAME OVER's lines ----

def follow_window(screen, game):
    """Finds the game's window again and points the screenshots at its scene
    (screen.scene). The window's box, None if there is no window."""
    window = game.window_box()
    if window:
        screen.scene = layout.letterbox(window)
    return window


def black_bars_problem(screen, window):
    """What is not black in the bars around the scene; None when they are."""
    for box in layout.bars(window, screen.scene):
        lit = drive.count(screen.shot(box), (0, 0, box[2], box[3]), lambda r, g, b: r or g or b)
        if lit:
            return "%d pixels not black in the bar %s" % (lit, box)
    return None


def is_cyan(r, g, b):
    """The hover colour of a menu item."""
    return r < 120 and g > 178 and b > 178


def lit_items(image):
    """The menu items shown in the hover colour, by number (0 "Play" to 3 "Exit")."""
    return [i for i, box in enumerate(layout.ITEM_BOXES) if drive.count(image, box, is_cyan) >= 80]


def lives_shown(image):
    """How many life drops the side panel shows."""
    return sum(1 for box in layout.LIFE_BOXES if drive.count(image, box, drive.is_drop_blue) >= 60)


def is_bucket_red(r, g, b):
    return r > 60 and r > 1.5 * g and r > 1.5 * b


def bucket_near(screen, x, slack=3):
    """The bucket's middle stands within `slack` pixels of x."""
    found = bucket_x(screen.shot())
    return found is not None and abs(found - x) <= slack


def bucket_x(image):
    """The middle of the bucket: the middle of the longest red run in each row
    of its body (a passing dung drop is shorter), the median of the rows.
    None when no bucket shows."""
    middles = []
    for y in range(*layout.BUCKET_ROWS):
        row = [is_bucket_red(*image.getpixel((x, y))) for x in range(layout.PLAYFIELD_BOX[2])] + [False]
        best, start = (0, 0), None
        for x, red in enumerate(row):
            if red and start is None:
                start = x
            elif not red and start is not None:
                best = max(best, (x - start, (start + x - 1) / 2))
                start = None
        if best[0] >= 30:
            middles.append(best[1])
    if len(middles) < (layout.BUCKET_ROWS[1] - layout.BUCKET_ROWS[0]) // 2:
        return None
    return sorted(middles)[len(middles) // 2]


def is_record_yellow(r, g, b):
    """The colour of "NEW RECORD!", (255, 215, 64), and its edges."""
    return r > 190 and 140 < g < 235 and b < 120 and r - b > 110


def game_over_lines(image):
    """Text pixels of "GAME OVER!", "release Esc to return", the summary and
    the again-hint, and yellow pixels of "NEW RECORD!", read from the
    screenshot turned upright."""
    upright = image.rotate(layout.GAME_OVER_SLANT, center=layout.GAME_OVER_CORNER, resample=Image.NEAREST)
    return {"GAME OVER!": text_pixels(upright, layout.UPRIGHT_GAME_OVER_BOX),
            "release Esc to return": text_pixels(upright, layout.UPRIGHT_HINT_BOX),
            "NEW RECORD!": drive.count(upright, layout.UPRIGHT_NEW_RECORD_BOX, is_record_yellow),
            "summary": text_pixels(upright, layout.UPRIGHT_SUMMARY_BOX),
            "play again": text_pixels(upright, layout.UPRIGHT_AGAIN_BOX)}


# ---- the history page -------------------------------------------------------------

GAIN_BLUE, LOSS_RED = layout.COLOURS["gainColour"], layout.COLOURS["lossColour"]


def near(colour):
    return lambda r, g, b: max(abs(r - colour[0]), abs(g - colour[1]), abs(b - colour[2])) <= 12


def is_caption_grey(r, g, b):
    """The grey of "No games yet" and the captions (HistoryPanel's
    captionColour, a grey) and its edges, darker and lighter."""
    grey = layout.COLOURS["captionColour"][0]
    return grey - 60 < r < grey + 30 and max(r, g, b) - min(r, g, b) < 12


def history_bars(scores, record, box):
    """Where the chart of a mode puts its bars in `box`: (x, y, w, h) boxes,
    oldest first, as the game's own HistoryChart::layout gives them (the
    build's drizzlet_chart_layout, beside the game's binary)."""
    tool = drive.tool("drizzlet_chart_layout")
    answer = subprocess.run([str(tool), str(record), *map(str, box), *map(str, scores)],
                            capture_output=True, text=True, timeout=10)
    assert answer.returncode == 0, "%s: %s" % (tool, answer.stderr)
    return [tuple(float(value) for value in line.split()) for line in answer.stdout.splitlines()]


def chart_problem(image, scores, record, box):
    """What differs between a chart in a screenshot and the bars the scores
    put there; None when every bar stands where it should, in its colour
    (blue for a gain, red for a loss), and the slots after them are empty."""
    for i, (score, (x, y, w, h)) in enumerate(zip(scores, history_bars(scores, record, box))):
        colour = LOSS_RED if score < 0 else GAIN_BLUE
        # The pixels whose middles the bar covers; a row more each way for the rounding.
        rows = max(1, round(h))
        found = drive.count(image, (round(x), round(y) - 1, round(w), rows + 2), near(colour))
        # The record's line (two rows) may cross a bar that reaches it.
        least = round(w) * max(1, rows - 3)
        if found < least:
            return "bar %d (score %d) at %s: %d pixels in its colour, expected %d or more" % (
                i, score, (x, y, w, h), found, least)
        outside = drive.count(image, (round(x), box[1], round(w), box[3]), near(colour)) - found
        if outside > 0:
            return "bar %d (score %d): %d pixels of its colour outside %s" % (i, score, outside, (x, y, w, h))
    rest = (box[0] + round(len(scores) * box[2] / layout.HISTORY_SLOTS), box[1], box[2], box[3])
    rest = (rest[0], rest[1], box[0] + box[2] - rest[0], rest[3])
    stray = drive.count(image, rest, lambda *p: near(GAIN_BLUE)(*p) or near(LOSS_RED)(*p))
    if stray:
        return "%d bar pixels in the empty slots %s" % (stray, rest)
    return None


def history_page_problem(image, games, records):
    """What the history page in a screenshot lacks for these games (mode ->
    scores, oldest first) and the record file's values; None when each mode's
    chart is as its games make it and each mode without games says so."""
    if text_pixels(image, layout.RECORD_LABEL_BOX) > 10:
        return "the first page's rows still show"
    for mode, box in layout.HISTORY_CHART_BOXES.items():
        scores = games.get(mode, [])
        if not scores:
            words = drive.count(image, box, is_caption_grey)
            bars = drive.count(image, box, lambda *p: near(GAIN_BLUE)(*p) or near(LOSS_RED)(*p))
            if words < 100 or bars:
                return "mode %d without games: %d grey text pixels, %d bar pixels in %s" % (mode, words, bars, box)
            continue
        # The record line stands at the record file's value, as the page says it.
        problem = chart_problem(image, scores, records[mode - 1], box)
        if problem:
            return "mode %d: %s" % (mode, problem)
    return None


# ---- words in either language, read by their shapes ----

POLISH = {"LANG": "pl_PL.UTF-8"}
FONT = drive.ROOT / "data" / "Arial.ttf"

# Each menu item's row, wide enough for its word in any language, clear of
# the next row and of the mode drops.
ITEM_ROWS = [(20, int(layout.MENU["firstItemTop"] + layout.MENU["itemPitch"] * i), 360, 62) for i in range(4)]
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
