"""The whole game measured against build/drizzlet_baseline, a bare SFML
program showing the same window and sprites at the same 60 fps with no game
behind them, and playing the same rain the game loops under everything (the
fair baseline), both under an Xvfb of their own:

  - the time from the start to the first frame, 3 launches each, in turns;
  - the rain's own cost: the baseline with its rain and without it, side by
    side for SECONDS;
  - the game and the baseline side by side in two phases of SECONDS each: the
    game's menu left idle, then a game of Realistic played with real keys. For
    each phase the CPU time of both and their frame rates; at the end the peak
    memory of both;
  - between the two, for SECONDS/2 each (3 at the least), the menu's own
    phases, each against the idle menu's CPU just before it, all of them
    three times over in turns: each sheet
    shown over it (statistics, its history page, credits, options), the menu
    in the background (another window given the focus) and the menu
    unmapped, as a minimised window is;
  - then that game paused with P for SECONDS: the game's CPU against the CPU
    it took while played (the baseline has no pause to compare with);
  - a race: a game of Mixed played by a player going for the lowest drop for
    RACE_SECONDS, then that game raced (`--race`) as long, played the same
    way, each a program of its own, three rounds in turns: the race's CPU a
    second against the game's, and how long each race took from its start
    to its first frame against the game's start.

Frames are counted from outside both programs by
build/libdrizzlet_frame_counter.so (LD_PRELOAD, see tools/frame_counter.cpp).
Prints every figure against its goal, the logic frame's too, read from
build/drizzlet_bench's JSON output. Run by scripts/bench:

    /usr/bin/python3 tests/drive/bench.py LOGIC_JSON [SECONDS]
"""

import argparse
import json
import os
import statistics
import time
from pathlib import Path

import drive
import helpers
import layout
import views

BUILD = drive.ROOT / "build"
GAME = BUILD / "drizzlet"
BASELINE = BUILD / "drizzlet_baseline"
FRAME_COUNTER = BUILD / "libdrizzlet_frame_counter.so"
SHOTS = BUILD / "bench-shots"

SCREEN_SIZE = (640, 800)
# The baseline's window stands here, out of the game's way (it overlaps the
# game's lower right corner).
BASELINE_CORNER = (240, 200)
# A game of Realistic played by sweeping the bucket ends after 11 s at the
# soonest, so one is left for a new one after this many seconds.
GAME_SECONDS = 8
# The menu's phases are taken this many times over, in turns.
ROUNDS = 3
# A game played and then raced in the race phase, seconds each.
RACE_SECONDS = 8
# How long a key is held to sweep the bucket from wall to wall.
SWEEP_SECONDS = 1.1

HZ = os.sysconf("SC_CLK_TCK")
CPUS = os.sched_getaffinity(0)
CORES = len(CPUS)


def fail(text):
    raise SystemExit("scripts/bench: " + text)


class Counted:
    """A program started in a fresh copy of data/ under the frame counter,
    its tally in WORK/NAME.frames."""

    def __init__(self, screen, work, name, command, settings="", extra_env=None):
        self.tally_file = work / (name + ".frames")
        cwd = drive.scratch_dir(work, name + "-")
        if settings:
            (cwd / "data" / "settings.txt").write_text(settings)
        # The start counts from here, once data/ is copied.
        env = {"LD_PRELOAD": str(FRAME_COUNTER), "DRIZZLET_FRAMES_FILE": str(self.tally_file),
               "DRIZZLET_FRAMES_T0": "%.6f" % time.time(), **(extra_env or {})}
        self.run = drive.Game(screen, cwd, command[0], env, args=command[1:])

    @property
    def pid(self):
        return self.run.pid

    def counting(self):
        return self.tally_file.exists() and self.tally_file.stat().st_size > 0

    def wait_for_frames(self):
        if not drive.wait_until(15, self.counting):
            status = self.run.process.poll()
            fail("%s showed no frame (%s; its stderr: %r)" % (
                self.tally_file.stem, "still running" if status is None else drive.status_text(status),
                (self.run.cwd / "stderr.txt").read_text(errors="replace")[-500:]))

    def tally(self):
        """The frame tally: frames, first_frame_s, span_s ... (whole, as the
        counter renames a new one over the old)."""
        return {key: float(value) for key, value in
                (line.split() for line in self.tally_file.read_text().splitlines() if line.strip())}

    def ticks(self):
        """CPU clock ticks (user + system) so far."""
        fields = Path("/proc/%d/stat" % self.pid).read_text().rsplit(") ", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def peak_mib(self):
        for line in Path("/proc/%d/status" % self.pid).read_text().splitlines():
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
        fail("no VmHWM for %s" % self.tally_file.stem)


def machine_ticks():
    """Busy and all clock ticks so far of the cores this may run on (all of
    the machine's, unless taskset gave it fewer)."""
    busy = every = 0
    for line in Path("/proc/stat").read_text().splitlines():
        name, *values = line.split()
        if not name.startswith("cpu") or name == "cpu" or int(name[3:]) not in CPUS:
            continue
        fields = [int(v) for v in values[:8]]
        busy += sum(fields) - fields[3] - fields[4]
        every += sum(fields)
    return busy, every


def snapshot(game, base):
    """Figures of both programs and of the machine, taken together."""
    figures = {"wall": time.monotonic(), "machine": machine_ticks()}
    for side, program in (("game", game), ("base", base)):
        tally = program.tally()
        figures[side] = (program.ticks(), tally["frames"], tally["span_s"])
    return figures


# ---- the figures ----------------------------------------------------------------


class Table:
    FORMAT = "%-44s %11s %11s %6s  %-10s %s"

    def __init__(self):
        self.lines = [self.FORMAT % ("figure", "game", "baseline", "ratio", "goal", "verdict")]
        self.met = 0
        self.total = 0
        self.load = []
        self.rounds = []
        self.short = False

    def row(self, figure, game, base, ratio, goal, met):
        self.lines.append(self.FORMAT % (figure, game, base, ratio, goal, "MET" if met else "MISSED"))
        self.total += 1
        self.met += bool(met)

    def compared(self, figure, game, base, unit, goal, met):
        self.row(figure, unit % game, unit % base, "%.2fx" % (game / base), goal, met)

    def info(self, figure, game, base, ratio):
        """A row that is measured but has no goal."""
        self.lines.append(self.FORMAT % (figure, game, base, ratio, "-", "-"))

    def phase(self, name, start, end, goal=1.15):
        """The two rows of a phase from the snapshots at its ends."""
        seconds = end["wall"] - start["wall"]
        cpu = {}
        fps = {}
        for side in ("game", "base"):
            (ticks0, frames0, span0), (ticks1, frames1, span1) = start[side], end[side]
            cpu[side] = (ticks1 - ticks0) / HZ
            fps[side] = (frames1 - frames0) / (span1 - span0)
        ratio = cpu["game"] / cpu["base"]
        self.compared("%s: CPU over %.1f s" % (name, seconds), cpu["game"], cpu["base"], "%.2f s",
                      "<= %.2fx" % goal, ratio <= goal)
        self.compared(name + ": frame rate", fps["game"], fps["base"], "%.2f fps", ">= 59 fps", fps["game"] >= 59)
        busy = (end["machine"][0] - start["machine"][0]) / (end["machine"][1] - start["machine"][1])
        self.load.append("%s: %d cores %.0f %% busy, a %.0f %% share of it these two programs" %
                         (name, CORES, 100 * busy, 100 * (cpu["game"] + cpu["base"]) / (busy * CORES * seconds)))
        self.short = self.short or fps["base"] < 59

    def rain(self, start, end):
        """The baseline with its rain ("game" in the snapshots) against the
        baseline without it ("base")."""
        seconds = end["wall"] - start["wall"]
        wet, dry = ((end[side][0] - start[side][0]) / HZ for side in ("game", "base"))
        self.info("rain's own cost: CPU over %.1f s" % seconds, "%.2f s" % wet, "%.2f s" % dry, "%.2fx" % (wet / dry))
        self.info("rain's own cost: share of a core", "%.1f %%" % (100 * (wet - dry) / seconds), "-", "-")

    def against_menu(self, name, rounds, goal, goal_text):
        """The game's CPU in a phase against the idle menu's, over every
        round, each a (phase, menu) pair of (start, end) snapshots taken in
        turns, and its frame rate there. Each is taken as a share of the
        baseline's CPU over the same seconds: the baseline does the same
        work all along, so a machine busier in one phase than in the other
        weighs on both sides alike."""
        def ticks(snapshots, side):
            return sum(end[side][0] - start[side][0] for start, end in snapshots)

        def share(snapshots):
            return ticks(snapshots, "game") / max(1, ticks(snapshots, "base"))
        phases = [phase for phase, _ in rounds]
        menus = [menu for _, menu in rounds]
        ratio = share(phases) / share(menus)
        seconds = sum(end["wall"] - start["wall"] for start, end in phases)
        frames = sum(end["game"][1] - start["game"][1] for start, end in phases)
        span = sum(end["game"][2] - start["game"][2] for start, end in phases)
        fps = frames / span if span > 0 else 0.0
        self.row("%s: CPU against the menu" % name, "%.1f %%" % (100 * ticks(phases, "game") / HZ / seconds),
                 "%.0f fps" % fps, "%.2fx" % ratio, goal_text, ratio <= goal)
        self.rounds.append("%s: %s" % (name, " ".join("%.2fx" % (share([phase]) / share([menu]))
                                                       for phase, menu in rounds)))

    def at_rest(self, name, rest, running):
        """The game's CPU per second in the phase `rest` against its CPU per
        second in `running`, both (start, end) snapshots."""
        def per_second(phase):
            start, end = phase
            return (end["game"][0] - start["game"][0]) / HZ / (end["wall"] - start["wall"])
        paused, played = per_second(rest), per_second(running)
        ratio = paused / played if played else float("inf")
        self.row("%s: CPU against playing" % name, "%.1f %%" % (100 * paused), "-", "%.1f %%" % (100 * ratio),
                 "<= 10 %", ratio <= 0.10)

    def print(self):
        print("\n".join(self.lines))
        print("\n%d of %d goals met" % (self.met, self.total))
        print("The menu's phases round by round, each against the idle menu just before it:")
        print("\n".join("  " + line for line in self.rounds))
        print("\n".join(self.load))
        if self.short:
            print("The baseline ran below 59 fps as well: the machine is short of time.")


def logic_medians_us(path):
    """The median CPU time of one frame of each benchmark, in microseconds
    (CPU time: the machine may be busy with other work, which wall time would
    count too)."""
    scale = {"ns": 0.001, "us": 1, "ms": 1000, "s": 1e6}
    return {entry["name"][:-len("_median")]: entry["cpu_time"] * scale[entry["time_unit"]]
            for entry in json.loads(Path(path).read_text())["benchmarks"] if entry["name"].endswith("_median")}


def lives_text(pixels):
    return "yes (%d lives)" % ((pixels + 71) // 142) if pixels >= 100 else "no"


# ---- the runs ---------------------------------------------------------------------


def first_frames(screen, work):
    """The time to the first frame of 3 launches each of the game and of the
    baseline, taken in turns: {"game": [s, s, s], "baseline": [...]}."""
    print("== time to the first frame (3 launches each)")
    times = {"game": [], "baseline": []}
    for round_ in range(1, 4):
        for name, command in (("game", [GAME]), ("baseline", [BASELINE, 30])):
            program = Counted(screen, work, "start-%s-%d" % (name, round_), command)
            program.wait_for_frames()
            program.run.stop()
            times[name].append(program.tally()["first_frame_s"])
    for name, values in times.items():
        print("%-9s %s s" % (name + ":", " ".join("%.6f" % v for v in values)))
    return times


def play(screen, seconds):
    """A player sweeping the bucket from wall to wall for `seconds`. Unseeing,
    it catches too few to last (a game of Realistic played so ends after 11 s
    at the soonest, 18 s as a rule), so every GAME_SECONDS it leaves the game
    and starts another: a game is always in progress, never frozen under
    "GAME OVER!". The number of games started."""
    deadline = time.monotonic() + seconds
    games = 1
    began = time.monotonic()
    while time.monotonic() < deadline:
        if time.monotonic() - began >= GAME_SECONDS:
            screen.press("Escape")  # released: back to the menu
            screen.click(layout.PLAY)
            games += 1
            began = time.monotonic()
        for key in ("Left", "Right"):
            left = deadline - time.monotonic()
            if left <= 0:
                break
            screen.hold(key)
            time.sleep(min(left, SWEEP_SECONDS))
            screen.release(key)
    return games


def race_cost(screen, work, table):
    """Three rounds, in turns: a game of Mixed played for RACE_SECONDS and
    left, then that game raced for as long, each its own program."""
    print("== a race against the game it races, %d s each, %d rounds in turns" % (RACE_SECONDS, ROUNDS))
    per_second = {"game": [], "race": []}
    first_frames = {"game": [], "race": []}
    for round_ in range(1, ROUNDS + 1):
        recorded = None
        for name in ("game", "race"):
            command = [GAME] if name == "game" else [GAME, "--race", recorded]
            program = Counted(screen, work, "%s-%d" % (name, round_), command)
            try:
                program.wait_for_frames()
                if not program.run.show():
                    fail("no %s window" % name)
                screen.park()
                if name == "game":
                    views.choose_mode(screen, 2)
                    screen.click(layout.PLAY)
                    screen.park()
                if not drive.wait_until(5, views.game_now, screen):
                    fail("no %s under way" % name)
                first_frames[name].append(program.tally()["first_frame_s"])
                ticks, wall = program.ticks(), time.monotonic()
                views.play_arcade(screen, RACE_SECONDS)
                per_second[name].append((program.ticks() - ticks) / HZ / (time.monotonic() - wall))
                screen.press("Escape")
                views.wait_for_menu(screen, what="no menu after the %s" % name)
                if name == "game":
                    recorded = max((program.run.cwd / "data" / "replays").glob("2*.replay"))
            finally:
                program.run.stop()
    game, race = statistics.mean(per_second["game"]), statistics.mean(per_second["race"])
    print("CPU a second, game: %s; race: %s" % (" ".join("%.3f" % v for v in per_second["game"]),
                                                 " ".join("%.3f" % v for v in per_second["race"])))
    table.compared("race: CPU a second against the game's", race, game, "%.3f s", "<= 1.05x", race / game <= 1.05)
    started = {name: statistics.median_low(values) for name, values in first_frames.items()}
    table.info("race: start to first frame (median)", "%.3f s" % started["race"], "%.3f s" % started["game"],
               "%+.0f ms" % (1000 * (started["race"] - started["game"])))


def rain_cost(screen, work, seconds, table):
    print("== the rain's own cost: the baseline with and without it side by side, %d s" % seconds)
    # One after the other: with no window manager, a window mapped in the
    # same place as another but under it is never told it can be seen, and
    # the graphics library waits for that word before it draws at all.
    wet = Counted(screen, work, "rain", [BASELINE, seconds + 30])
    dry = None
    try:
        wet.wait_for_frames()
        dry = Counted(screen, work, "dry", [BASELINE, seconds + 30, "--no-rain"])
        dry.wait_for_frames()
        time.sleep(1)  # past the first frames and the rain's loading
        start = snapshot(wet, dry)
        time.sleep(seconds)
        end = snapshot(wet, dry)
    finally:
        for program in (wet, dry):
            if program:
                program.run.stop()
    table.rain(start, end)


def menu_phase(game, base, seconds):
    """The snapshots at the ends of `seconds` from now, after half a second
    for what was just done to settle."""
    time.sleep(0.5)
    start = snapshot(game, base)
    time.sleep(seconds)
    return start, snapshot(game, base)


def side_by_side(screen, work, seconds, table):
    short = max(3, seconds // 2)
    print("== the game and the baseline side by side: menu idle %d s; each sheet, the menu in the background "
          "and minimised %d s, each after the idle menu for as long, %d rounds; a game %d s, then paused %d s"
          % (seconds, short, ROUNDS, seconds, seconds))
    base = Counted(screen, work, "baseline", [BASELINE, 2 * seconds + 12 * ROUNDS * short + 90])
    game = None
    listener = None
    try:
        base.wait_for_frames()
        screen.xdotool("search", "--name", "^Baseline$", "windowmove", *BASELINE_CORNER)

        # The menus spoken to a listener of the bench's own, the drops'
        # sounds placed by lane: what the accessible game costs.
        listener = helpers.SpeechListener(work / "speechd.sock")
        game = Counted(screen, work, "game", [GAME], settings="speech = 1\npanning = 1\n",
                       extra_env={"SPEECHD_ADDRESS": "unix_socket:%s" % (work / "speechd.sock")})
        game.wait_for_frames()
        if not game.run.show():
            fail("no game window")
        screen.xdotool("windowraise", game.run.window)
        screen.park()   # on no menu item
        time.sleep(1)   # past the first frames and the tally's first rewrite

        # Phase 1: the menu, untouched.
        menu_from = snapshot(game, base)
        time.sleep(seconds)
        menu_to = snapshot(game, base)

        # The menu's own phases, each against the idle menu just before it:
        # the menu's CPU drifts over a run, as the machine's does.
        SHOTS.mkdir(parents=True, exist_ok=True)
        base_window = screen.xdotool("search", "--name", "^Baseline$").split()[0]

        def open_statistics():
            screen.click(layout.STATISTICS)
            screen.park()

        def open_history():
            open_statistics()
            screen.press("Right")

        def open_credits():
            screen.click(layout.ITEM_POINTS[2])
            screen.park()

        def unmap():
            screen.xdotool("windowunmap", game.run.window)

        def map_again():
            screen.xdotool("windowmap", game.run.window)
            screen.xdotool("windowfocus", game.run.window, check=False)
            if not drive.wait_until(5, views.menu_shown, screen):
                fail("no menu after the window was mapped again")

        menu_phases = [
            ("statistics sheet", open_statistics, lambda: screen.press("Return"), 1.05, "<= 1.05x"),
            ("history page", open_history, lambda: screen.press("Return"), 1.05, "<= 1.05x"),
            ("credits sheet", open_credits, lambda: screen.press("Return"), 1.05, "<= 1.05x"),
            ("options sheet", lambda: screen.press("o"), lambda: screen.press("Escape"), 1.05, "<= 1.05x"),
            ("menu in the background", lambda: screen.xdotool("windowfocus", base_window),
             lambda: screen.xdotool("windowfocus", game.run.window), 0.40, "<= 40 %"),
            ("menu minimised (unmapped)", unmap, map_again, 0.10, "<= 10 %"),
        ]
        rounds = {name: [] for name, *_ in menu_phases}
        for _ in range(ROUNDS):
            for name, enter, leave, goal, goal_text in menu_phases:
                menu = menu_phase(game, base, short)
                enter()
                phase = menu_phase(game, base, short)
                if name.endswith(("sheet", "page")):
                    screen.shot().save(SHOTS / (name.split()[0] + ".png"))
                leave()
                rounds[name].append((phase, menu))
        compared = [(name, rounds[name], goal, goal_text) for name, _, _, goal, goal_text in menu_phases]
        screen.park()

        # Phase 2: a game of Realistic, the mode a fresh start selects.
        screen.click(layout.PLAY)
        started = drive.wait_until(5, views.game_now, screen)
        screen.last_shot.save(SHOTS / "started.png")
        started_lives = drive.life_pixels(screen.last_shot)
        if not started:
            fail("the click on Play started no game (see %s)" % (SHOTS / "started.png"))
        play_from = snapshot(game, base)
        games = play(screen, seconds)
        play_to = snapshot(game, base)
        rss = (game.peak_mib(), base.peak_mib())
        screen.shot().save(SHOTS / "sampled.png")
        ended_lives = drive.life_pixels(screen.last_shot)

        # Phase 3: the same game paused with P, which should sleep, not draw.
        screen.press("p")
        time.sleep(0.5)
        pause_from = snapshot(game, base)
        time.sleep(seconds)
        pause_to = snapshot(game, base)
        screen.shot().save(SHOTS / "paused.png")
        base.run.stop()

        # Leave the game (released Escape), then quit from the menu (pressed Escape).
        screen.press("Escape")
        time.sleep(0.3)
        screen.press("Escape")
        status = game.run.wait_exit(5)
        status = drive.status_text(status) if status is not None else "none: still running after 5 s, stopped"
    finally:
        screen.release_input()
        for program in (base, game):
            if program:
                program.run.stop()

    print("a game was on at the start: %s, still on at the end: %s; games started: %d; "
          "exit status after Escape, Escape: %s" % (lives_text(started_lives), lives_text(ended_lives), games, status))
    print("(screenshots: build/bench-shots/statistics.png, history.png, credits.png, options.png, started.png, "
          "sampled.png, paused.png)")
    said = listener.said() if listener else []
    if listener:
        listener.close()
    print("speech = 1 and panning = 1 throughout: %d texts said to the bench's listener (%s)"
          % (len(said), " | ".join(text[:40] for text in said[:6])))
    if not said:
        fail("speech = 1, yet the bench's listener was told nothing")
    table.phase("menu idle", menu_from, menu_to, goal=1.00)
    for name, pairs, goal, goal_text in compared:
        table.against_menu(name, pairs, goal, goal_text)
    table.phase("game in progress", play_from, play_to)
    table.at_rest("game paused", (pause_from, pause_to), (play_from, play_to))
    return rss


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("logic_json", help="build/drizzlet_bench's --benchmark_out (JSON)")
    parser.add_argument("seconds", nargs="?", type=int, default=10, help="seconds of each phase (default 10)")
    options = parser.parse_args()
    if options.seconds < 1:
        parser.error("SECONDS must be a whole number above 0")

    logic = logic_medians_us(options.logic_json)
    try:
        typical = logic["LogicFrame/drops:5/particles:20"]
        heavy = logic["LogicFrame/drops:300/particles:3000"]
    except KeyError:
        fail("no logic frame figures")

    server = drive.XServer(SCREEN_SIZE)
    work = drive.open_dir(prefix="drizzlet-bench-")
    table = Table()
    try:
        screen = drive.Screen(server)
        starts = first_frames(screen, work)
        rain_cost(screen, work, options.seconds, table)
        table.row("logic frame CPU, typical (5+20)", "%.2f us" % typical, "-", "-", "<= 5 us", typical <= 5)
        table.row("logic frame CPU, heavy (300+3000)", "%.1f us" % heavy, "-", "-", "<= 300 us", heavy <= 300)
        rss_game, rss_base = side_by_side(screen, work, options.seconds, table)
        race_cost(screen, work, table)
    finally:
        server.stop()
        drive.remove_tree(work)
    print("== load average after: %s" % " ".join(Path("/proc/loadavg").read_text().split()[:3]))
    print()

    # The phases' rows were added by side_by_side, after the logic frame's.
    table.compared("peak RSS (VmHWM)", rss_game, rss_base, "%.1f MiB", "<= 1.5x", rss_game / rss_base <= 1.5)
    first = {name: statistics.median_low(values) for name, values in starts.items()}
    table.compared("start to first frame (median)", first["game"], first["baseline"], "%.3f s", "<= 1.5x",
                   first["game"] / first["baseline"] <= 1.5)
    table.print()


if __name__ == "__main__":
    main()
