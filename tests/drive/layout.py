"""Where things stand on the game's 400 x 600 layout, named once.

The window sits at the screen's top-left corner, so these are screen
coordinates too. Points are (x, y); boxes are (x, y, width, height). The
playfield's own numbers (its size, the panel, the lanes, the drip points, the
bucket, where "GAME OVER!" and the lines under it stand, the paused words)
are read from the game's src/gameplay/Playfield.hpp, the menu's rows and
mode drops from src/app/MainMenu.hpp, the history page's charts from
src/app/HistoryPanel.hpp and HistoryChart.hpp, and a drop's size from its
image, so the harness and the game can't drift apart. What is left written
here are the widths of words as the font draws them.
"""

import re
import struct
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def _read_constants(path):
    """The constants of a header of the game by name: numbers, lists of
    numbers for arrays, and lists of tuples for arrays of structs."""
    values = {}

    def number(text):
        expression = re.sub(r"(?<=[\d.])f\b", "", text.strip())
        return eval(expression, {"__builtins__": {}}, dict(values))  # noqa: S307 - our own header

    source = re.sub(r"//[^\n]*", "", path.read_text())
    for name, array, value in re.findall(r"constexpr\s+[\w:]+\s+(\w+)(\[\d*\])?\s*=\s*([^;]+);", source):
        if not array:
            values[name] = number(value)
        elif "{" in value.strip()[1:]:
            values[name] = [tuple(number(v) for v in inner.split(","))
                            for inner in re.findall(r"\{([^{}]*)\}", value.strip()[1:-1])]
        else:
            values[name] = [number(v) for v in value.strip()[1:-1].split(",")]
    return values


def _png_size(path):
    """(width, height) of a PNG, from its header."""
    with open(path, "rb") as png:
        header = png.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", "%s is no PNG" % path
    return struct.unpack(">II", header[16:24])


def _read_colours(*paths):
    """The named colours of the game's sources by name: each
    `const sf::Color name(r, g, b);` of a file's own."""
    colours = {}
    for path in paths:
        for name, *rgb in re.findall(r"const sf::Color (\w+)\((\d+), (\d+), (\d+)\);", path.read_text()):
            colours[name] = tuple(int(value) for value in rgb)
    return colours


PLAYFIELD = _read_constants(ROOT / "src" / "gameplay" / "Playfield.hpp")
MENU = _read_constants(ROOT / "src" / "app" / "MainMenu.hpp")
HISTORY = {**_read_constants(ROOT / "src" / "app" / "HistoryPanel.hpp"),
           **_read_constants(ROOT / "src" / "app" / "HistoryChart.hpp")}
COLOURS = _read_colours(ROOT / "src" / "app" / "HistoryChart.cpp", ROOT / "src" / "app" / "HistoryPanel.cpp")
# The REPLAY sign over a game being watched.
REPLAY_RED = tuple(int(value) for value in re.search(
    r"sign\.setFillColor\(sf::Color\((\d+), (\d+), (\d+)\)\)",
    (ROOT / "src" / "gameplay" / "ReplayWatch.cpp").read_text()).groups())
# The table of best games' page and its newest line's gold, which the name
# sheet's place line shares.
BEST = _read_constants(ROOT / "src" / "app" / "BestPanel.hpp")
GOLD = _read_colours(ROOT / "src" / "app" / "BestPanel.cpp")["newestColour"]
assert _read_colours(ROOT / "src" / "app" / "NameSheet.cpp")["placeColour"] == GOLD, "the name sheet's gold moved"


def best_line_box(place):
    """The box of a line (1 to 10) of the table's page (BestPanel::lineBox)."""
    top = BEST["firstLineTop"] + BEST["linePitch"] * (place - 1) - BEST["lineRaise"]
    return (int(BEST["lineLeft"]), int(top), int(BEST["lineWidth"]), int(BEST["linePitch"] - 2))


# The options sheet's first row ("Volume"), lit when the sheet opens.
OPTIONS_FIRST_ROW_Y = float(re.search(r"constexpr float firstRowY = ([\d.]+)f;",
                                      (ROOT / "src" / "app" / "OptionsSheet.cpp").read_text())[1])
OPTIONS_FIRST_ROW_BOX = (12, int(OPTIONS_FIRST_ROW_Y) + 2, 376, 24)
# The first games' hint: a band across the board above the bucket.
HINT = _read_constants(ROOT / "src" / "gameplay" / "PlayHint.hpp")
DROP_WIDTH, DROP_HEIGHT = _png_size(ROOT / "data" / "kropelka.png")

# The settings' names in the order of their table, which is the options sheet's.
SETTINGS_ROWS = re.findall(r'^\s*\{"(\w+)", "', (ROOT / "src" / "files" / "Settings.cpp").read_text(), re.M)

WIDTH, HEIGHT = int(PLAYFIELD["width"]), int(PLAYFIELD["height"])
PANEL_X, PANEL_ITEM_X = int(PLAYFIELD["panelX"]), int(PLAYFIELD["panelItemX"])
WINDOW = (0, 0, WIDTH, HEIGHT)

# The menu: the title, then the items, their text centred, one a pitch
# below the other; a box stands on an item's letters, a point in its middle.
def _item_top(item):
    return int(MENU["firstItemTop"] + MENU["itemPitch"] * item)


TITLE_BOX = (110, 28, 180, 50)
PLAY = (WIDTH // 2, _item_top(0) + 25)
PLAY_BOX = (158, _item_top(0) + 8, 90, 50)
STATISTICS = (WIDTH // 2, _item_top(1) + 25)
STATISTICS_BOX = (106, _item_top(1) + 8, 190, 50)
CREDITS_BOX = (126, _item_top(2) + 8, 150, 50)
EXIT = (WIDTH // 2, _item_top(3) + 25)
EXIT_BOX = (160, _item_top(3) + 8, 85, 50)
# The "OPTIONS" caption on its inset in the side panel's lower box, level
# with "Exit": a step below it for the keys.
OPTIONS = (363, 498)
OPTIONS_BOX = (332, 483, 61, 30)
# Today's rain's caption, in the inset a step below OPTIONS.
TODAY_BOX = (332, 531, 61, 30)

# The menu's text boxes with the fewest text pixels each shows, and boxes of
# bare backdrop beside them.
MENU_TEXT = [(TITLE_BOX, 750), (PLAY_BOX, 300), (STATISTICS_BOX, 600), (CREDITS_BOX, 450), (EXIT_BOX, 290)]
MENU_BARE = [(75, 80, 70, 60), (75, 530, 60, 60)]

# The mode drops above "Play": 1 Realistic, 2 Mixed, 3 Arcade, a drop each,
# a pitch apart around the middle.
MODES = {1: "Realistic", 2: "Mixed", 3: "Arcade"}
_MODE_TOP, _MODE_PITCH = int(MENU["modeDropTop"]), int(MENU["modeDropPitch"])


def mode_drop(mode):
    return (WIDTH // 2 + _MODE_PITCH * (mode - 2), _MODE_TOP + 10)


def mode_drop_box(mode):
    return (WIDTH // 2 - DROP_WIDTH // 2 + _MODE_PITCH * (mode - 2), _MODE_TOP, DROP_WIDTH, DROP_HEIGHT)


# Where the pointer waits out of the way, and a click that lands on nothing
# (it closes the statistics overlay).
PARK = (390, 590)
NOWHERE = (30, 580)

# The statistics overlay: "Record:" of its first row, where the menu is bare;
# its Arcade rows and the Realistic and Mixed ones above them.
RECORD_LABEL_BOX = (78, 166, 70, 30)
ARCADE_ROWS_BOX = (0, 480, 400, 90)
OTHER_ROWS_BOX = (0, 40, 400, 380)

# A game: the playfield left of the side panel, the life drops on the panel,
# and where "GAME OVER!" stands.
PLAYFIELD_BOX = (0, 0, PANEL_X, HEIGHT)
_LIFE_Y, _LIFE_SPACING = int(PLAYFIELD["lifeRowY"]), int(PLAYFIELD["lifeSpacing"])
LIVES_BOX = (PANEL_ITEM_X, _LIFE_Y, 2 * _LIFE_SPACING + DROP_WIDTH + 2, DROP_HEIGHT + 2)
GAME_OVER_CORNER = (int(PLAYFIELD["gameOverX"]), int(PLAYFIELD["gameOverY"]))
GAME_OVER_SLANT = int(PLAYFIELD["gameOverSlant"])
GAME_OVER_BOX = GAME_OVER_CORNER + (PANEL_X - GAME_OVER_CORNER[0], 175)

# Between the pipe and the bucket, the 16-pixel columns under the three drip
# points where drops fall (lanes 1, 2, 3: Left, Down, Right).
DROP_AREA_TOP, DROP_AREA_HEIGHT = 50, 445
DROP_LANES_X = tuple(int(x) for x in PLAYFIELD["dripPointX"])
DROP_LANE_WIDTH = DROP_WIDTH
LANE_KEYS = {1: "Left", 2: "Down", 3: "Right"}


def scaled(shape, factor):
    """A point or box of the layout in a window `factor` times its size."""
    return tuple(round(v * factor) for v in shape)

# A paused game: "PAUSED" and the line under it, centred on the playfield.
PAUSED_BOX = (80, int(PLAYFIELD["pausedMiddleY"]) - 20, 166, 42)
PAUSE_HINT_BOX = (40, int(PLAYFIELD["pauseHintMiddleY"]) - 11, 246, 22)


# ---- the scene in a window of any size, or on the whole screen ----------------

def letterbox(window):
    """Where the scene shows in a window (x, y, w, h) on the screen: the
    largest 2:3 picture that fits, centred, rounded to whole pixels as SFML
    rounds a viewport. The rest of the window is black bars."""
    x, y, w, h = window
    factor = min(w / WIDTH, h / HEIGHT)
    return (x + int(0.5 + (w - WIDTH * factor) / 2), y + int(0.5 + (h - HEIGHT * factor) / 2),
            int(0.5 + WIDTH * factor), int(0.5 + HEIGHT * factor))


def placed(shape, scene):
    """A point or box of the layout where the scene shows at `scene` (x, y,
    w, h) on the screen."""
    factor = scene[2] / WIDTH
    x, y = scene[0] + round(shape[0] * factor), scene[1] + round(shape[1] * factor)
    return (x, y) if len(shape) == 2 else (x, y, round(shape[2] * factor), round(shape[3] * factor))


def bars(window, scene):
    """The boxes of a window left and right of the scene, or above and under it."""
    x, y, w, h = window
    sx, sy, sw, sh = scene
    sides = [(x, y, sx - x, h), (sx + sw, y, x + w - sx - sw, h), (x, y, w, sy - y), (x, sy + sh, w, y + h - sy - sh)]
    return [box for box in sides if box[2] > 0 and box[3] > 0]


# The menu's items in order, as the keys walk them: Play, Statistics, Credits, Exit.
ITEMS = ["Play", "Statistics", "Credits", "Exit"]
ITEM_BOXES = [PLAY_BOX, STATISTICS_BOX, CREDITS_BOX, EXIT_BOX]
ITEM_POINTS = [PLAY, STATISTICS, (200, 415), EXIT]

# A game's side panel: the three life drops (the rightmost goes first), the
# mode's record and the play time.
LIFE_BOXES = [(PANEL_ITEM_X + _LIFE_SPACING * i, _LIFE_Y, DROP_WIDTH, DROP_HEIGHT) for i in range(3)]
RECORD_BOX = (PANEL_ITEM_X - 1, int(PLAYFIELD["recordRowY"]), 60, 26)
TIME_BOX = (PANEL_ITEM_X - 1, int(PLAYFIELD["timeRowY"]), 60, 24)

# The bucket: rows of its red body, and its middle standing in each lane of
# Mixed and Arcade, and at the start.
_BUCKET_Y = int(PLAYFIELD["bucketY"])
BUCKET_ROWS = (_BUCKET_Y + 32, _BUCKET_Y + 56)
BUCKET_LANE_X = {lane: int(bucket_x) for lane, (bucket_x, _) in enumerate(PLAYFIELD["lanes"], start=1)}
BUCKET_START_X = int(PLAYFIELD["bucketStartX"])

# "GAME OVER!" and the lines under it stand slanted 30 degrees about the top-left
# corner of "GAME OVER!". Their boxes are where they stand once a screenshot is
# turned back upright about that point.
# Each line's box: x and width as the font draws its words, y its distance
# below the corner along the slant.
def _upright(x, below, width, height, down=0):
    return (x, GAME_OVER_CORNER[1] + int(below) + down, width, height)


UPRIGHT_GAME_OVER_BOX = _upright(48, 0, 256, 36, down=9)
UPRIGHT_HINT_BOX = _upright(86, PLAYFIELD["gameOverHintBelow"], 198, 22, down=3)            # "release Esc to return"
UPRIGHT_NEW_RECORD_BOX = _upright(94, PLAYFIELD["gameOverRecordBelow"], 208, 28, down=1)    # "NEW RECORD!"
UPRIGHT_SUMMARY_BOX = _upright(136, PLAYFIELD["gameOverSummaryBelow"], 214, 22, down=-1)    # "caught 1  missed 3  time 00:06"
UPRIGHT_AGAIN_BOX = _upright(134, PLAYFIELD["gameOverAgainBelow"], 232, 24, down=-1)        # "Enter, Space or pad A: play again"

# The statistics sheet's second page (Right on the sheet): each mode's chart,
# 50 slots of 7 pixels; "No games yet" stands in the box of a mode without games.
HISTORY_CHART_BOXES = {mode: (int(HISTORY["chartLeft"]),
                              int(HISTORY["firstBlockTop"] + HISTORY["blockPitch"] * (mode - 1) + HISTORY["chartTop"]),
                              int(HISTORY["chartWidth"]), int(HISTORY["chartHeight"])) for mode in MODES}
HISTORY_SLOTS = HISTORY["slots"]
