"""What the tests leave in the home of the user who runs them: nothing. The
places a program run under Wine writes into a home when it is let (menus,
icons, file types, desktop entries, Wine's own default prefix), listed
before and after a run and set side by side.

    home_check.py snapshot FILE    lists them into FILE
    home_check.py compare FILE     fails, naming each, if any is new or gone
"""

import os
import sys
from pathlib import Path

PLACES = [".local/share", ".config", ".wine", "Desktop", "Documents"]


def listing(home=None):
    """Every file, folder and link under the places, relative to the home,
    and the names at the home's top (a Wine prefix links its Desktop and
    Documents to the home itself)."""
    home = Path(home or os.path.expanduser("~"))
    found = set(os.listdir(home)) if home.is_dir() else set()
    for place in PLACES:
        top = home / place
        if not top.exists():
            continue
        found.add(place)
        for folder, dirs, files in os.walk(top):
            for name in dirs + files:
                found.add(os.path.relpath(os.path.join(folder, name), home))
    return found


def changes(before, after):
    """Lines naming what came and what went."""
    return ["new: ~/%s" % path for path in sorted(after - before)] + [
        "gone: ~/%s" % path for path in sorted(before - after)]


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("snapshot", "compare"):
        sys.exit(__doc__)
    if sys.argv[1] == "snapshot":
        Path(sys.argv[2]).write_text("".join(path + "\n" for path in sorted(listing())))
        return 0
    before = set(Path(sys.argv[2]).read_text().splitlines())
    found = changes(before, listing())
    for line in found:
        print("the tests changed the home: " + line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
