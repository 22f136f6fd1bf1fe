"""Fixtures for the suites that drive the real game: an X server, scratch
working directories holding a copy of data/, the running game, real input
and screenshots. See drive.py for what they are made of."""

import os
import re
import shutil
import sys
import zlib
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).parent))

import drive  # noqa: E402


def pytest_addoption(parser):
    group = parser.getgroup("drizzlet")
    group.addoption("--bin", default=os.environ.get("DRIZZLET_BIN", str(drive.ROOT / "build" / "drizzlet")),
                    help="the game's binary (default $DRIZZLET_BIN or build/drizzlet)")
    group.addoption("--game-env", action="append", default=[], metavar="NAME=VALUE",
                    help="an environment variable for every game started (again for more)")
    group.addoption("--soak-minutes", type=int, default=0,
                    help="runs the soak (deselected otherwise), this many minutes per mode")
    group.addoption("--soak-modes", default="1 2 3", help='the modes the soak plays, e.g. "1 3"')
    group.addoption("--soak-sanitized", action="store_true",
                    help="the soak's binary is the sanitizer build (resident growth not judged)")
    group.addoption("--keep", action="store_true", help="keeps the scratch directories")
    group.addoption("--seed", type=int, default=None,
                    help="the seed of every game's drops (default: one of each case's own, the same every run)")


def pytest_collection_modifyitems(config, items):
    minutes = config.getoption("--soak-minutes")
    if minutes:
        # The soak's own length, and room to start and judge it.
        modes = len(config.getoption("--soak-modes").split())
        for item in items:
            if "soak" in item.keywords:
                item.add_marker(pytest.mark.timeout(minutes * modes * 60 + 300))
        return
    skip = pytest.mark.skip(reason="the soak runs with --soak-minutes N (scripts/soak)")
    for item in items:
        if "soak" in item.keywords:
            item.add_marker(skip)


# ---- notes: a line a case may leave for the closing summary ---------------------

NOTES = []


@pytest.fixture
def note(request):
    """note(text): a line on what the case saw, listed after the run."""
    return lambda text: NOTES.append("%s: %s" % (request.node.name, text))


def pytest_terminal_summary(terminalreporter):
    if NOTES:
        terminalreporter.section("what the cases saw")
        for line in NOTES:
            terminalreporter.write_line(line)


# ---- the seed of a case's games ---------------------------------------------------


def case_seed(config, node_id):
    """The seed of a case's games: --seed's, or one of the case's own, from its
    name, so a run of the case plays the same drops as the run before."""
    chosen = config.getoption("--seed")
    return chosen if chosen is not None else zlib.crc32(node_id.encode()) & 0x7FFFFFFF


@pytest.fixture(autouse=True)
def seed(request):
    """Every game the case starts drops from the case's seed (drive.SEED)."""
    drive.SEED = case_seed(request.config, request.node.nodeid)
    yield drive.SEED
    drive.SEED = None


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """A failing case says its games' seed, keeps the last screenshot it took
    and the replays its games saved in a folder of pytest's own (kept as
    pytest keeps its temporary folders), and says where, and shows the end of
    what its games wrote on stderr."""
    outcome = yield
    report = outcome.get_result()
    if not report.failed:
        return
    # A case that needs drops of its own sets drive.SEED itself (helpers.seed_with_lanes).
    seed = drive.SEED if drive.SEED is not None else case_seed(item.config, item.nodeid)
    again = "" if seed != case_seed(item.config, item.nodeid) else " (again: --seed %d -k '%s')" % (seed, item.name)
    report.sections.append(("seed", "%d%s" % (seed, again)))
    kept = Path(item.config._tmp_path_factory.getbasetemp()) / "failed" / re.sub(r"[^\w.-]+", "_", item.name)
    kept.mkdir(parents=True, exist_ok=True)
    screen = getattr(item, "drizzlet_screen", None)
    if screen is not None and screen.last_shot is not None:
        screen.last_shot.save(kept / "last.png")
    for number, game in enumerate(getattr(item, "drizzlet_games", [])):
        for replay in sorted((game.cwd / "data" / "replays").glob("*.replay")):
            shutil.copy(replay, kept / ("game%d-%s" % (number, replay.name)))
    report.sections.append(("kept for the failure", "%s: %s" % (kept, " ".join(sorted(
        path.name for path in kept.iterdir())) or "nothing")))
    for game in getattr(item, "drizzlet_games", []):
        stderr = drive.read_exact(game.cwd / "stderr.txt").splitlines()[-30:]
        if stderr:
            report.sections.append(("stderr of the game in %s" % game.cwd, "\n".join(stderr)))


# ---- the X server, the binary, scratch directories ------------------------------


@pytest.fixture(scope="session")
def x_servers():
    """x_servers(size): the session's Xvfb of that screen size, started once."""
    servers = {}

    def get(size=drive.DEFAULT_SCREEN):
        if size not in servers:
            servers[size] = drive.XServer(size)
        return servers[size]

    yield get
    for server in servers.values():
        server.stop()


@pytest.fixture
def x_server(request, x_servers):
    """The X server of this case: 1280 x 1024 unless the case is marked
    @pytest.mark.screen(width, height)."""
    marker = request.node.get_closest_marker("screen")
    return x_servers(tuple(marker.args) if marker else drive.DEFAULT_SCREEN)


@pytest.fixture
def screen(request, x_server):
    """Input to and screenshots of the case's display: press, hold, release,
    tap, click, quick_click, move, park, shot. Lets go of everything after."""
    screen = drive.Screen(x_server)
    request.node.drizzlet_screen = screen
    yield screen
    screen.release_input()


@pytest.fixture(scope="session")
def game_binary(pytestconfig):
    binary = Path(pytestconfig.getoption("--bin")).resolve()
    if not os.access(binary, os.X_OK):
        pytest.exit("no game binary at %s (run scripts/build first)" % binary, returncode=1)
    drive.BUILD = binary.parent
    return binary


@pytest.fixture(scope="session")
def game_env(pytestconfig):
    """The environment every game gets on top of the display's (--game-env)."""
    return dict(pair.split("=", 1) for pair in pytestconfig.getoption("--game-env"))


@pytest.fixture(scope="session")
def work_dir(pytestconfig):
    """One scratch folder for the session that everyone may enter (the
    read-only cases run as another user)."""
    path = drive.open_dir(prefix="drizzlet-drive-")
    pytestconfig.drizzlet_work = path
    yield path
    if pytestconfig.getoption("--keep"):
        print("\nscratch directories kept in %s" % path)
    else:
        drive.remove_tree(path)


@pytest.fixture
def new_scratch(work_dir):
    """new_scratch(): a fresh working directory holding a copy of data/ with no
    result files."""
    return lambda: drive.scratch_dir(parent=work_dir, prefix="case-")


@pytest.fixture
def scratch(new_scratch):
    """The case's working directory, holding a copy of data/."""
    return new_scratch()


# ---- the running game ------------------------------------------------------------


@pytest.fixture
def start(request, screen, game_binary, game_env):
    """start(cwd, binary=None, env=None, prefix=(), args=()): starts the game (or
    any binary or launcher that shows a "Drizzlet" window) in the working
    directory cwd, with env on top of the display's environment (a value of
    None unsets the variable), prefix before the command (e.g. setpriv ...)
    and args after it.
    Returns a drive.Game; game.show() waits for its window. Every game still
    running after the case is stopped."""
    games = []
    request.node.drizzlet_games = games

    def begin(cwd, binary=None, env=None, prefix=(), args=()):
        game = drive.Game(screen, cwd, binary or game_binary, {**game_env, **(env or {})}, prefix, args)
        games.append(game)
        return game

    yield begin
    screen.release_input()
    for game in games:
        game.stop()


@pytest.fixture
def launch(start):
    """launch(cwd, **start's options): the game started and its window shown at
    the screen's top-left corner; fails the case if no window comes."""

    def begin(cwd, timeout=10, **options):
        game = start(cwd, **options)
        assert game.show(timeout), "no window titled Drizzlet"
        return game

    return begin


@pytest.fixture
def run_to_end(x_server, game_binary, game_env):
    """run_to_end(cwd): runs the game where it is expected to stop by itself
    (no font); its exit status, None if it hung 20 s."""
    return lambda cwd: drive.run_to_end(cwd, game_binary, x_server.env(game_env))
