"""Where things stand on the game's 400 x 600 layout, named once.

The window sits at the screen's top-left corner, so these are screen
coordinates too. Points are (x, y); boxes are (x, y, width, height).
"""

WIDTH, HEIGHT = 400, 600
WINDOW = (0, 0, WIDTH, HEIGHT)

# The menu: the title, then the items, 45-pixel text centred at y 230 + 80 i.
TITLE_BOX = (110, 28, 180, 50)
PLAY = (200, 255)
PLAY_BOX = (158, 238, 90, 50)
STATISTICS = (200, 335)
STATISTICS_BOX = (106, 318, 190, 50)
CREDITS_BOX = (126, 398, 150, 50)
EXIT = (200, 495)
EXIT_BOX = (160, 478, 85, 50)

# The menu's text boxes with the fewest text pixels each shows, and boxes of
# bare backdrop beside them.
MENU_TEXT = [(TITLE_BOX, 750), (PLAY_BOX, 300), (STATISTICS_BOX, 600), (CREDITS_BOX, 450), (EXIT_BOX, 290)]
MENU_BARE = [(75, 80, 70, 60), (75, 530, 60, 60)]

# The mode drops above "Play": 1 Realistic, 2 Mixed, 3 Arcade, a 16 x 20 drop
# each, 40 pixels apart around the middle.
MODES = {1: "Realistic", 2: "Mixed", 3: "Arcade"}


def mode_drop(mode):
    return (120 + 40 * mode, 160)


def mode_drop_box(mode):
    return (112 + 40 * mode, 150, 16, 20)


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
PLAYFIELD_BOX = (0, 0, 325, 600)
LIVES_BOX = (335, 12, 60, 22)
GAME_OVER_BOX = (50, 75, 275, 175)

# Between the pipe and the bucket, the 16-pixel columns under the three drip
# points where drops fall (lanes 1, 2, 3: Left, Down, Right).
DROP_AREA_TOP, DROP_AREA_HEIGHT = 50, 445
DROP_LANES_X = (50, 155, 265)
DROP_LANE_WIDTH = 16
LANE_KEYS = {1: "Left", 2: "Down", 3: "Right"}


def scaled(shape, factor):
    """A point or box of the layout in a window `factor` times its size."""
    return tuple(round(v * factor) for v in shape)

# A paused game: "PAUSED" and the line under it, centred on the playfield.
PAUSED_BOX = (80, 250, 166, 42)
PAUSE_HINT_BOX = (40, 304, 246, 22)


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
LIFE_BOXES = [(335 + 21 * i, 12, 16, 20) for i in range(3)]
RECORD_BOX = (334, 165, 60, 26)
TIME_BOX = (334, 260, 60, 24)

# The bucket: rows of its red body, and its middle standing in each lane of
# Mixed and Arcade, and at the start.
BUCKET_ROWS = (532, 556)
BUCKET_LANE_X = {1: 50, 2: 160, 3: 270}
BUCKET_START_X = 162

# "GAME OVER!" and the lines under it stand slanted 30 degrees about the top-left
# corner of "GAME OVER!". Their boxes are where they stand once a screenshot is
# turned back upright about that point.
GAME_OVER_CORNER, GAME_OVER_SLANT = (50, 75), 30
UPRIGHT_GAME_OVER_BOX = (48, 84, 256, 36)
UPRIGHT_HINT_BOX = (86, 130, 198, 22)       # "release Esc to return"
UPRIGHT_NEW_RECORD_BOX = (94, 158, 208, 28)  # "NEW RECORD!"
