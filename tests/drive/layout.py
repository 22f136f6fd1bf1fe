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
