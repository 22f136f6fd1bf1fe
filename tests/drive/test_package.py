"""The packages of the game built in the build folder (the one of --bin).

The release: scripts/release, run from a played checkout, leaves the .deb,
the tarball and the Windows zip and installer of this version in one folder
with a SHA256SUMS that sha256sum -c accepts; the .deb and the tarball tested
below are the ones it made. NEWS.md, the changelog and the AppStream data
name this version as their newest release, on one date.

The .deb: its metadata, what lintian says of it, the files it holds (game,
media, icons, copyright, changelog, manual page, menu entry, AppStream data);
then a player who starts its launcher, unpacked with dpkg -x, with a scratch
HOME, and a `cmake --install --prefix` of the same build that takes over that
player's directory as an upgrade would. The command line answers through the
launcher and the game alike.

The portable tarball: what it holds, and that it starts, plays and keeps the
player's results where the system's copies of the libraries it bundles (SFML
first) are hidden in a mount namespace.

The build is configured with a maintainer for the .deb first (a test one
unless one is set already) and brought up to date.
"""

import gzip
import os
import re
import shutil
import signal
import subprocess
import tarfile
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

import pytest
from PIL import Image

import views
from drive import ROOT, is_player_file, log_problem, player_files, read_exact

# A maintainer for the test's .deb; .invalid is a name that never reaches anyone.
TEST_MAINTAINER = "Drizzlet Package Test <package-test@drizzlet.invalid>"
# Every key the manual page and --help name.
KEYS = ["Up", "Down", "W", "S", "Enter", "Space", "Left", "Right", "A", "D", "Escape", "Backspace", "P", "Pause",
        "M", "F11", "Alt+Enter", "Start", "Back", "O"]


def run(*command, check=True, **options):
    """Runs a command to its end; what it did, stdout and stderr as text."""
    result = subprocess.run([str(part) for part in command], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, **options)
    if check and result.returncode != 0:
        raise AssertionError("%s failed (%d):\n%s%s" % (" ".join(map(str, command)), result.returncode,
                                                        result.stdout, result.stderr))
    return result


def cache_value(build, name):
    cache = build / "CMakeCache.txt"
    found = re.search(r"^%s:[A-Z]+=(.*)$" % name, cache.read_text(), re.M) if cache.exists() else None
    return found[1] if found else ""


def shipped_media():
    """The names of what data/ ships: nothing a game leaves there."""
    return sorted(p.name for p in (ROOT / "data").iterdir() if not is_player_file("data/" + p.name))


@pytest.fixture(scope="module")
def planted():
    """Every file a game leaves, planted in the checkout's data/ (and beside
    it) as a played checkout has them, while the packages are made; only what
    was planted goes again afterwards."""
    made = []
    for left in player_files():
        path = ROOT / left.replace("*", "planted-by-the-package-test")
        if path.exists():
            continue
        if left + "/" in (ROOT / "packaging" / "player-files").read_text().splitlines():
            path.mkdir()
            (path / "planted.dat").write_text("planted\n")
        else:
            path.write_text("planted\n")
        made.append(path)
    yield made
    for path in made:
        shutil.rmtree(path) if path.is_dir() else path.unlink()


def test_git_ignores_every_file_a_game_leaves():
    ignored = {line.strip() for line in (ROOT / ".gitignore").read_text().splitlines()}
    missing = [left for left in player_files() if "/" + left not in ignored and "/" + left + "/" not in ignored]
    assert not missing, ".gitignore does not list %s" % missing


def differing_files(a, b, names):
    return [name for name in names if (Path(a) / name).read_bytes() != (Path(b) / name).read_bytes()]


def runpath(elf):
    found = re.search(r"\((?:RUNPATH|RPATH)\).*\[(.*)\]", run("readelf", "-d", elf).stdout)
    return found[1] if found else None


def changelog_top(usr):
    """The newest entry of the package's changelog: version, maintainer, date."""
    text = gzip.decompress((usr / "share/doc/drizzlet/changelog.Debian.gz").read_bytes()).decode()
    version = re.match(r"drizzlet \(([^)]+)\) \w+; urgency=\w+\n", text)
    trailer = re.search(r"^ -- (.+?)  (\w{3}, \d\d \w{3} \d{4} [\d:]{8} [+-]\d{4})$", text, re.M)
    assert version and trailer, "changelog starts %r" % text[:200]
    return version[1], trailer[1], trailer[2]


# ---- the catalogues ------------------------------------------------------------------

# The header fields that want a real address: the project has none to give yet.
NO_ADDRESS = {"no-report-msgid-bugs-to-header-field", "invalid-last-translator"}


@pytest.mark.parametrize("language", [line.strip() for line in (ROOT / "po/LINGUAS").read_text().splitlines()
                                      if line.strip() and not line.startswith("#")])
def test_catalogue_passes_msgfmt_check_and_i18nspector(language, note):
    po = ROOT / "po" / ("%s.po" % language)
    checked = run("msgfmt", "--check", "--statistics", "-o", os.devnull, po)
    # Every text translated: no fuzzy guess, no empty translation.
    assert re.fullmatch(r"\d+ translated messages?\.\n", checked.stderr), checked.stderr
    found = run("i18nspector", "--language", language, po).stdout.splitlines()
    tags = {line.split()[2] for line in found}
    assert tags <= NO_ADDRESS, "\n".join(found)
    note("%s.po: %s; i18nspector: %s" % (language, checked.stderr.strip(), "; ".join(found) or "nothing"))


def test_template_holds_every_marked_text_and_polish_translates_each():
    run(ROOT / "scripts/update-po", "--check")
    # msgcmp counts an untranslated or fuzzy text as missing.
    run("msgcmp", ROOT / "po/pl.po", ROOT / "po/drizzlet.pot")


# ---- the build, the .deb and its files -----------------------------------------------


@pytest.fixture(scope="module")
def build(pytestconfig):
    """The build folder, configured with a maintainer and up to date."""
    build = Path(pytestconfig.getoption("--bin")).resolve().parent
    if not cache_value(build, "DRIZZLET_MAINTAINER"):
        run("cmake", "-S", ROOT, "-B", build, "-DDRIZZLET_MAINTAINER=" + TEST_MAINTAINER)
    run("cmake", "--build", build, "-j", str(os.cpu_count() or 2))
    return build


@pytest.fixture(scope="module")
def version(build):
    """The project's version as the game tells it."""
    return run(build / "drizzlet", "--version").stdout.strip().removeprefix("drizzlet ")


@pytest.fixture(scope="module")
def release(build, planted, tmp_path_factory):
    """The folder scripts/release fills from the build folder, in a checkout
    holding every file a game leaves."""
    folder = tmp_path_factory.mktemp("release") / "dist"
    made = run(ROOT / "scripts/release", folder, env={**os.environ, "DRIZZLET_BUILD": str(build)})
    assert "release: done: %s" % folder in made.stdout, made.stdout + made.stderr
    return folder


@pytest.fixture(scope="module")
def deb(release):
    found = sorted(release.glob("drizzlet_*.deb"))
    assert len(found) == 1, "the release holds %s" % found
    return found[0]


def field(deb, name):
    return run("dpkg-deb", "-f", deb, name).stdout.strip()


@pytest.fixture(scope="module")
def usr(deb, tmp_path_factory):
    """The package unpacked into a scratch root, as dpkg would lay it out: its usr/."""
    root = tmp_path_factory.mktemp("root")
    run("dpkg", "-x", deb, root)
    return root / "usr"


# The first case to ask for the release, so that it is the one that waits for
# it: on a machine whose cache holds no Windows libraries yet, the release
# builds them first (some 15 minutes on two cores).
@pytest.mark.timeout(3600)
def test_release_holds_the_four_artefacts_of_this_version_and_sums_sha256sum_accepts(release, deb, version, note):
    architecture = run("dpkg", "--print-architecture").stdout.strip()
    windows = "drizzlet-%s-windows-x86_64" % version
    artefacts = sorted([deb.name, "drizzlet-%s-linux-x86_64.tar.gz" % version, windows + ".zip", windows + "-setup.exe"])
    assert deb.name.startswith("drizzlet_%s-" % version) and deb.name.endswith("_%s.deb" % architecture)
    assert sorted(os.listdir(release)) == sorted(artefacts + ["SHA256SUMS"])
    sums = read_exact(release / "SHA256SUMS").splitlines()
    assert sorted(re.fullmatch(r"[0-9a-f]{64}  (\S+)", line)[1] for line in sums) == artefacts
    checked = run("sha256sum", "-c", "SHA256SUMS", cwd=release)
    assert sorted(checked.stdout.splitlines()) == ["%s: OK" % name for name in artefacts]
    with zipfile.ZipFile(release / (windows + ".zip")) as archive:
        assert "drizzlet-%s/drizzlet.exe" % version in archive.namelist()
    assert (release / (windows + "-setup.exe")).read_bytes()[:2] == b"MZ"
    # A sum that is not the file's own is refused.
    bent = release.parent / "bent"
    shutil.copytree(release, bent)
    with open(bent / artefacts[0], "ab") as changed:
        changed.write(b"\0")
    assert run("sha256sum", "-c", "--quiet", "SHA256SUMS", cwd=bent, check=False).returncode == 1
    shutil.rmtree(bent)
    note("%s: %s" % (release, "; ".join(checked.stdout.splitlines())))


def test_package_is_drizzlet_of_the_project_version_for_this_machine(deb, usr, version, note):
    revision, _, _ = changelog_top(usr)
    assert revision.startswith(version + "-"), "changelog's newest entry is %s, the project %s" % (revision, version)
    architecture = run("dpkg", "--print-architecture").stdout.strip()
    assert (field(deb, "Package"), field(deb, "Version"), field(deb, "Architecture")) == (
        "drizzlet", revision, architecture)
    assert deb.name == "drizzlet_%s_%s.deb" % (revision, architecture)
    note("built %s; Depends: %s" % (deb.name, field(deb, "Depends")))


def test_news_changelog_and_appstream_name_this_version_as_their_newest_release_on_one_date(usr, version):
    news = re.search(r"^## (\S+) \((\d{4}-\d\d-\d\d)\)$", read_exact(ROOT / "NEWS.md"), re.M)
    assert news, "NEWS.md has no heading \"## <version> (<date>)\""
    revision, _, date = changelog_top(usr)
    day = run("date", "-u", "-d", date, "+%Y-%m-%d").stdout.strip()
    releases = ElementTree.parse(usr / "share/metainfo/drizzlet.metainfo.xml").getroot().findall("releases/release")
    assert (news[1], revision.rsplit("-", 1)[0], releases[0].get("version")) == (version,) * 3
    assert (news[2], releases[0].get("date")) == (day, day)


def test_package_is_a_game_with_its_maintainer_and_a_description(deb, build, usr):
    maintainer = cache_value(build, "DRIZZLET_MAINTAINER")
    assert field(deb, "Section") == "games"
    assert field(deb, "Maintainer") == maintainer
    assert field(deb, "Description").startswith("catch the drops")
    _, signed, _ = changelog_top(usr)
    assert signed == maintainer, "the changelog's entry is signed %r" % signed


@pytest.mark.parametrize("library", ["libsfml-graphics2.5", "libsfml-audio2.5", "libsfml-window2.5",
                                     "libsfml-system2.5", "libc6", "libstdc++6"])
def test_package_depends_on_a_library_this_machine_knows(deb, library):
    depends = [entry.strip().split(" ")[0] for entry in field(deb, "Depends").split(",")]
    assert library in depends
    assert run("apt-cache", "show", library, check=False).returncode == 0, "apt knows no %s" % library


def test_lintian_finds_no_error_and_no_warning(deb, usr, note):
    result = run("lintian", "--display-info", "--show-overrides", deb, check=False)
    tags = [line for line in result.stdout.splitlines() if re.match(r"[EWIPXO]: ", line)]
    serious = [line for line in tags if line[0] in "EW"]
    assert not serious, "lintian:\n" + result.stdout
    assert result.returncode == 0, result.stdout + result.stderr
    # Every override says why, in a comment right above it.
    overrides = (usr / "share/lintian/overrides/drizzlet").read_text().splitlines()
    for number, line in enumerate(overrides):
        if line.strip() and not line.startswith("#"):
            assert number > 0 and overrides[number - 1].startswith("#"), "override without a reason: " + line
    note("lintian: " + ("; ".join(tags) or "nothing at all"))


def test_launcher_is_games_drizzlet_a_shell_script(usr):
    launcher = usr / "games/drizzlet"
    assert os.access(launcher, os.X_OK)
    assert "shell script" in run("file", "-b", launcher).stdout
    assert not (usr / "bin").exists(), "something in /usr/bin: %s" % os.listdir(usr / "bin")


def test_game_is_libexec_drizzlet_a_stripped_program(usr):
    kind = run("file", "-b", usr / "libexec/drizzlet/drizzlet").stdout
    assert re.search(r"ELF.*executable.*, stripped", kind), kind
    # Distributions' own .debs carry no search path for libraries.
    assert runpath(usr / "libexec/drizzlet/drizzlet") is None


def test_media_are_in_share_drizzlet_data_without_results_or_temporary_files(usr):
    media = usr / "share/drizzlet/data"
    assert sorted(os.listdir(media)) == shipped_media()
    assert differing_files(ROOT / "data", media, shipped_media()) == []


def test_copyright_is_machine_readable_zlib_for_ours_and_ofl_for_the_font(usr):
    doc = usr / "share/doc/drizzlet"
    assert (doc / "Arial.ttf.LICENSE.txt").read_bytes() == (ROOT / "data/Arial.ttf.LICENSE.txt").read_bytes()
    paragraphs = [p for p in (doc / "copyright").read_text().split("\n\n") if p.strip()]
    header = paragraphs[0].splitlines()
    assert header[0] == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"

    def fields(paragraph):
        return dict(re.findall(r"^([A-Za-z-]+): ?(.*)$", paragraph, re.M))

    files = {fields(p)["Files"]: fields(p) for p in paragraphs if p.startswith("Files:")}
    assert files["*"]["License"] == "Zlib"
    assert files["*"]["Copyright"] == "2026 the Drizzlet developers"
    assert files["data/Arial.ttf"]["License"] == "OFL-1.1"
    assert "Red Hat" in [p for p in paragraphs if p.startswith("Files: data/Arial.ttf")][0]
    # The zlib text is LICENSE's, word for word.
    zlib = [p for p in paragraphs if p.startswith("License: Zlib")][0].splitlines()[1:]
    text = "\n".join("" if line == " ." else line[1:] for line in zlib)
    assert (ROOT / "LICENSE").read_text().split("\n\n", 1)[1].strip() == text.strip()
    assert (ROOT / "LICENSE").read_text().startswith("Copyright (c) 2026 the Drizzlet developers\n")


def test_manual_page_tells_keys_files_tuning_and_exit_status(usr, version):
    page = usr / "share/man/man6/drizzlet.6.gz"
    groff = run("man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page)
    assert groff.stderr == "", groff.stderr
    text = run("man", "-E", "ascii", "-l", page, env={**os.environ, "MANWIDTH": "200", "MANPAGER": "cat"}).stdout
    text = re.sub(r".\x08", "", text)
    sections = re.findall(r"^([A-Z][A-Z ]+)$", text, re.M)
    for section in ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "FILES", "TUNING", "EXIT STATUS"]:
        assert section in sections, "no %s section in %s" % (section, sections)
    assert re.search(r"^DRIZZLET\(6\).*\n", text), text[:100]
    assert "Drizzlet %s" % version in text

    def section(name):
        return re.search(r"^%s\n(.*?)(?=^[A-Z][A-Z ]+$|\Z)" % name, text, re.M | re.S)[1]

    keys = section("KEYS")
    for screen in ["Menu", "Statistics and credits", "In a game", "Everywhere", "Gamepad"]:
        assert re.search(r"^   %s$" % screen, keys, re.M), "no keys for %s" % screen
    for key in KEYS:
        assert re.search(r"(?<![\w+])%s(?![\w+])" % re.escape(key), keys), "the keys do not name %s" % key
    files = section("FILES")
    for name in ["$XDG_DATA_HOME/drizzlet/data/", "config.dat", "rekord.dat", "statistics.dat", "error_log.txt"]:
        assert name in files, "FILES does not name %s" % name
    # The eight tuning values in the shipped file's order, each with its shipped
    # value: read from the page's source, ".TP", ".B label", what it does.
    source = gzip.decompress(page.read_bytes()).decode()
    tuning = re.search(r"^\.SH TUNING\n(.*?)^\.SH ", source, re.M | re.S)[1]
    entries = re.findall(r"^\.TP\n\.B (\w+)\n(.*?)(?=^\.TP|\Z)", tuning, re.M | re.S)
    shipped = (ROOT / "data/config.dat").read_text().split()
    assert [label for label, _ in entries] == shipped[0::2]
    for (label, entry), value in zip(entries, shipped[1::2]):
        assert re.search(r"\((?:shipped: )?%s\)" % re.escape(value), entry), "%s: %r" % (label, entry)
    statuses = re.findall(r"^       (\d)\s", section("EXIT STATUS"), re.M)
    assert statuses == ["0", "1", "2"]


@pytest.mark.parametrize("size", [16, 32, 48, 64, 128, 256])
def test_icon_is_our_drop_on_a_transparent_square(usr, size):
    with Image.open(usr / ("share/icons/hicolor/%dx%d/apps/drizzlet.png" % (size, size))) as icon:
        assert (icon.size, icon.mode) == ((size, size), "RGBA")
        assert icon.getpixel((0, 0))[3] == 0
        assert max(icon.getdata(), key=lambda pixel: pixel[2])[2] > 150, "no blue drop"


def test_desktop_file_validate_accepts_the_menu_entry(usr):
    result = run("desktop-file-validate", usr / "share/applications/drizzlet.desktop", check=False)
    assert result.returncode == 0 and result.stdout == "", result.stdout + result.stderr


def test_appstream_data_keeps_only_the_warning_on_the_id(usr, note):
    metainfo = usr / "share/metainfo/drizzlet.metainfo.xml"
    result = run("appstreamcli", "validate", "--no-net", "--pedantic", metainfo, check=False)
    issues = re.findall(r"^([EWIP]): \S+ (\S+)", result.stdout, re.M)
    assert issues == [("W", "cid-desktopapp-is-not-rdns")], result.stdout
    run("appstreamcli", "validate", "--no-net", "--override=cid-desktopapp-is-not-rdns=info", metainfo)
    note("appstreamcli validate --pedantic: " + " | ".join(line for line in result.stdout.splitlines() if line))


def test_appstream_data_names_licence_rating_controls_and_this_release(usr, version):
    metainfo = usr / "share/metainfo/drizzlet.metainfo.xml"
    component = ElementTree.parse(metainfo).getroot()
    assert component.findtext("project_license") == "Zlib"
    assert component.find("content_rating").get("type") == "oars-1.1"
    assert component.findtext("launchable[@type='desktop-id']") == "drizzlet.desktop"
    controls = {c.text for c in component.findall("recommends/control") + component.findall("supports/control")}
    assert controls == {"keyboard", "gamepad", "pointing"}
    # No address the project doesn't own: none at all, until it has a home.
    assert "://" not in read_exact(metainfo)
    # This version's release, on the day of its changelog entry.
    release = component.find("releases/release[@version='%s']" % version)
    assert release is not None, "no release entry for %s" % version
    _, _, date = changelog_top(usr)
    day = run("date", "-u", "-d", date, "+%Y-%m-%d").stdout.strip()
    assert release.get("date") == day


# ---- the command line --------------------------------------------------------------


def answer(program, *arguments, home):
    """What the program answers to its arguments with no display at all."""
    env = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "XDG_DATA_HOME")}
    return run(program, *arguments, check=False, env={**env, "HOME": str(home)}, timeout=10)


def test_polish_manual_page_is_installed_and_reads_without_warnings(usr):
    page = usr / "share/man/pl/man6/drizzlet.6.gz"
    groff = run("man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page)
    assert groff.stderr == "", groff.stderr
    text = run("man", "-l", page, env={**os.environ, "LANG": "C.UTF-8", "MANWIDTH": "200", "MANPAGER": "cat"}).stdout
    text = re.sub(r".\x08", "", text)
    sections = re.findall(r"^(\w[\w ]+)$", text, re.M)
    for section in ["NAZWA", "SKŁADNIA", "OPIS", "OPCJE", "KLAWISZE", "PLIKI", "STROJENIE", "KOD WYJŚCIA"]:
        assert section in sections, "no %s section in %s" % (section, sections)
    # The keys, files and tuning labels are the same in both languages.
    for word in KEYS + ["config.dat", "rekord.dat", "statistics.dat", "growthDivisor", "KONIEC GRY!"]:
        assert re.search(r"(?<![\w+])%s(?![\w+])" % re.escape(word), text), "the Polish page lacks " + word


def catalogue_folder_of(launcher, tmp_path):
    """The DRIZZLET_LOCALEDIR a launcher hands the game: a copy of the tree it
    lies in, with a game that only tells it."""
    tree = tmp_path / "tree"
    shutil.copytree(launcher.parent.parent, tree, symlinks=True)
    copied = tree / launcher.relative_to(launcher.parent.parent)
    game = run("sed", "-n", r's/^game=$(readlink -m -- "$here\/\(.*\)")$/\1/p', copied).stdout.strip()
    fake = (copied.parent / game).resolve()
    fake.write_text('#!/bin/sh\necho "$DRIZZLET_LOCALEDIR"\n')
    fake.chmod(0o755)
    told = run(copied, "--version").stdout.strip()
    return Path(told), tree


def test_deb_holds_the_polish_catalogue_and_the_launcher_points_the_game_at_it(usr, build, tmp_path):
    catalogue = usr / "share/locale/pl/LC_MESSAGES/drizzlet.mo"
    assert catalogue.read_bytes() == (build / "locale/pl/LC_MESSAGES/drizzlet.mo").read_bytes()
    folder, tree = catalogue_folder_of(usr / "games/drizzlet", tmp_path)
    assert folder == tree / "share/locale"
    assert (folder / "pl/LC_MESSAGES/drizzlet.mo").is_file()


@pytest.mark.parametrize("program", ["games/drizzlet", "libexec/drizzlet/drizzlet"])
def test_help_and_version_answer_through_launcher_and_game(usr, version, tmp_path, program):
    home = tmp_path / "home"
    home.mkdir()
    help = answer(usr / program, "--help", home=home)
    assert (help.returncode, help.stderr) == (0, "")
    assert help.stdout.startswith("Usage: drizzlet [--help | --version | --history | --replay FILE | --race FILE |\n"
                                  "                 --today MODE | --best | --verify-replay FILE...]\n")
    for key in KEYS:
        assert re.search(r"(?<![\w+])%s(?![\w+])" % re.escape(key), help.stdout), "--help does not name " + key
    assert "$XDG_DATA_HOME/drizzlet" in help.stdout and "rekord.dat" in help.stdout
    for name in ("history.dat", "settings.txt", "volume = 100", "left = Left A", "mute = M"):
        assert name in help.stdout, "--help does not name " + name
    shown = answer(usr / program, "--version", home=home)
    assert (shown.returncode, shown.stdout, shown.stderr) == (0, "drizzlet %s\n" % version, "")
    # Answering sets nothing up for the player.
    assert os.listdir(home) == []


def test_history_through_the_launcher_reads_the_players_own(usr, tmp_path):
    """The launcher answers --history from the player's directory, without a
    display, and sets nothing up for a player who has none."""
    home = tmp_path / "home"
    data = home / ".local/share/drizzlet/data"
    data.mkdir(parents=True)
    (data / "history.dat").write_text("1765891200 2 7 61\n")
    env = {"TZ": "UTC0"}
    shown = run(usr / "games/drizzlet", "--history", check=False, timeout=10, cwd=tmp_path,
                env={**{k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XDG_DATA_HOME")}, **env,
                     "HOME": str(home)})
    assert (shown.returncode, shown.stderr) == (0, "")
    assert shown.stdout == "time,mode,score,seconds,speed\n2025-12-16T13:20:00,Mixed,7,61,100\n"
    nobody = tmp_path / "nobody"
    nobody.mkdir()
    empty = answer(usr / "games/drizzlet", "--history", home=nobody)
    assert (empty.returncode, empty.stdout, empty.stderr) == (0, "time,mode,score,seconds,speed\n", "")
    assert os.listdir(nobody) == []


@pytest.mark.parametrize("program", ["games/drizzlet", "libexec/drizzlet/drizzlet"])
@pytest.mark.parametrize("arguments, named", [
    (["-h"], "-h"), (["--bogus"], "--bogus"), ([""], ""), (["--help", "extra"], "extra"),
    (["--version", "--help"], "--help"),
])
def test_any_other_argument_is_one_line_on_stderr_and_status_2(usr, tmp_path, program, arguments, named):
    refused = answer(usr / program, *arguments, home=tmp_path)
    assert refused.returncode == 2
    assert refused.stdout == ""
    assert re.fullmatch(r"drizzlet: unexpected argument '%s' [^\n]*\n" % re.escape(named), refused.stderr), \
        refused.stderr
    assert os.listdir(tmp_path) == []


# ---- a player starts the unpacked package ---------------------------------------


def play_and_quit(screen, launch, cwd, launcher, env, prefix=()):
    """Starts a launcher, waits for the menu, quits with Escape; the exit status."""
    game = launch(cwd, binary=launcher, env=env, prefix=prefix)
    views.wait_for_menu(screen, what="no menu from %s" % launcher)
    screen.press("Escape")
    status = game.wait_exit(10)
    assert status is not None, "still running 10 s after Escape"
    return status


def linked_into(data, media):
    """What is wrong with data/: every medium but config.dat a link into
    `media`, config.dat a file of its own. None when nothing is."""
    for file in sorted(Path(media).iterdir()):
        own = Path(data) / file.name
        if file.name == "config.dat":
            if own.is_symlink() or not own.is_file():
                return "config.dat is no file of its own"
        elif not own.is_symlink() or own.resolve() != file.resolve():
            return "%s does not link to %s (%s)" % (own, file, sorted(os.listdir(data)))
    return None


@pytest.fixture
def player(tmp_path):
    """A player's scratch HOME and the folder the game is started from."""
    home, cwd = tmp_path / "home", tmp_path / "run"
    home.mkdir()
    cwd.mkdir()
    return home, cwd


def test_unpacked_launcher_shows_the_game_and_gives_the_player_a_directory(screen, launch, usr, player, note):
    home, cwd = player
    status = play_and_quit(screen, launch, cwd, usr / "games/drizzlet", {"HOME": str(home), "XDG_DATA_HOME": None})
    assert status == 0
    mine = home / ".local/share/drizzlet"
    assert linked_into(mine / "data", usr / "share/drizzlet/data") is None
    assert (mine / "data/config.dat").read_bytes() == (ROOT / "data/config.dat").read_bytes()
    assert not (mine / "error_log.txt").exists(), "a medium did not load: " + read_exact(mine / "error_log.txt")
    note("menu shown, Escape quits with 0, ~/.local/share/drizzlet/data links to the unpacked media")


def test_a_polish_named_data_home_holds_the_results_and_sigterm_reaches_the_game(screen, launch, usr, player,
                                                                                tmp_path, note):
    """$XDG_DATA_HOME with Polish letters in it, through the launcher: a game
    left and a game ended by SIGTERM (sent to the launcher, which became the
    game) both land in the player's directory there."""
    home, cwd = player
    xdg = tmp_path / "Michał" / "Łódź — dane"
    xdg.mkdir(parents=True)
    env = {"HOME": str(home), "XDG_DATA_HOME": str(xdg)}
    game = launch(cwd, binary=usr / "games/drizzlet", env=env)
    views.start_mode(screen, 1)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after leaving the game")
    views.start_mode(screen, 1)
    game.process.send_signal(signal.SIGTERM)
    assert game.wait_exit(10) == 0, "no exit status 0 after SIGTERM"
    data = xdg / "drizzlet" / "data"
    history = read_exact(data / "history.dat")
    assert re.fullmatch(r"(\d+ 1 -?\d+ \d+\n){2}", history), "history.dat is %r" % history
    assert re.fullmatch(r"-?\d+ 0 0 ", read_exact(data / "statistics.dat")), read_exact(data / "statistics.dat")
    assert sorted(os.listdir(cwd)) == ["stderr.txt", "stdout.txt"], "the game wrote where it was started"
    note("two games in %s: %r" % (data, history))


def test_installed_prefix_takes_over_the_players_directory(screen, launch, usr, build, player, tmp_path):
    home, cwd = player
    # The player started the unpacked package once.
    assert play_and_quit(screen, launch, cwd, usr / "games/drizzlet", {"HOME": str(home), "XDG_DATA_HOME": None}) == 0
    # Now the game is installed under another prefix, and the player's directory
    # lies under $XDG_DATA_HOME: the links follow, a link to media gone is dropped,
    # the player's tuning stays.
    prefix = tmp_path / "prefix"
    run("cmake", "--install", build, "--prefix", prefix)
    xdg = tmp_path / "xdg"
    xdg.mkdir()
    ours = xdg / "drizzlet"
    shutil.copytree(home / ".local/share/drizzlet", ours, symlinks=True)
    (ours / "data/config.dat").write_text("minSpawnInterval 0.5\n")
    (ours / "data/gone.png").symlink_to(usr / "share/drizzlet/data/gone.png")
    (ours / "data/rura.png").unlink()
    env = {"HOME": str(home), "XDG_DATA_HOME": str(xdg)}
    assert play_and_quit(screen, launch, cwd, prefix / "games/drizzlet", env) == 0
    assert linked_into(ours / "data", prefix / "share/drizzlet/data") is None
    assert not (ours / "data/gone.png").is_symlink(), "the link to media gone stays"
    assert (ours / "data/config.dat").read_text() == "minSpawnInterval 0.5\n"

    # A player's own file under a media name stands; the game's exit status
    # comes through the launcher (an empty font: the game logs it, exits with 1).
    (ours / "data/Arial.ttf").unlink()
    (ours / "data/Arial.ttf").write_bytes(b"")
    result = run(prefix / "games/drizzlet", check=False, cwd=cwd, timeout=20,
                 env={**screen.server.env(), **env})
    assert result.returncode == 1, result.stderr
    assert log_problem(ours / "error_log.txt", "data/Arial.ttf") is None
    assert (ours / "data/Arial.ttf").read_bytes() == b""


# ---- the portable tarball ------------------------------------------------------------


@pytest.fixture(scope="module")
def tarball(release, version):
    path = release / ("drizzlet-%s-linux-x86_64.tar.gz" % version)
    assert path.is_file(), "the release holds %s" % os.listdir(release)
    return path


@pytest.fixture
def unpacked(tarball, tmp_path):
    """The tarball unpacked into a scratch folder: the folder it holds."""
    with tarfile.open(tarball) as archive:
        archive.extractall(tmp_path / "unpacked")
    (top,) = (tmp_path / "unpacked").iterdir()
    return top


def package_of(library):
    """The Debian package that installed a library file on this machine."""
    owner = run("dpkg", "-S", library, check=False)
    if owner.returncode != 0:
        owner = run("dpkg", "-S", str(library).removeprefix("/usr"))
    return owner.stdout.split(":")[0]


@pytest.fixture(scope="module")
def system_libraries(build):
    """Every library the built game loads on this machine: its name, and the
    file the dynamic loader takes for it (links followed)."""
    listed = run("ldd", build / "drizzlet").stdout
    return {name: os.path.realpath(path) for name, path in re.findall(r"^\s*(\S+) => (/\S+)", listed, re.M)}


def every_sfml_library():
    """The files of every SFML library this machine has, as the loader's cache lists them."""
    listed = run("ldconfig", "-p").stdout
    return {os.path.realpath(path) for path in re.findall(r"^\s*libsfml-\S+ .*=> (/\S+)$", listed, re.M)}


def test_tarball_holds_launcher_game_media_libraries_and_their_licences(tarball, unpacked, version,
                                                                         system_libraries, note):
    assert unpacked.name == "drizzlet-%s-linux-x86_64" % version
    assert "shell script" in run("file", "-b", unpacked / "drizzlet").stdout
    assert os.access(unpacked / "drizzlet", os.X_OK)
    assert runpath(unpacked / "bin/drizzlet") == "$ORIGIN/../lib"
    assert sorted(os.listdir(unpacked / "data")) == shipped_media()
    assert differing_files(ROOT / "data", unpacked / "data", shipped_media()) == []
    assert (unpacked / "doc/LICENSE").read_bytes() == (ROOT / "LICENSE").read_bytes()
    assert (unpacked / "doc/drizzlet.6.gz").is_file() and (unpacked / "doc/copyright").is_file()
    assert "$XDG_DATA_HOME/drizzlet" in (unpacked / "README.txt").read_text()

    libraries = sorted(os.listdir(unpacked / "lib"))
    for sfml in ["graphics", "window", "system", "audio"]:
        assert "libsfml-%s.so.2.5" % sfml in libraries
    # What belongs to the system stays there: the C and C++ runtimes, OpenGL, X.
    kept = [name for name in libraries if re.match(r"(ld-linux|libc|libm|libstdc\+\+|libgcc_s|libGL|libX|libxcb)\.", name)]
    assert kept == []
    for name in libraries:
        assert runpath(unpacked / "lib" / name) == "$ORIGIN", name
        package = package_of(system_libraries[name])
        licence = unpacked / ("doc/licenses/%s.copyright" % package)
        assert licence.is_file(), "no licence of %s (%s)" % (name, package)
        assert licence.read_bytes() == Path("/usr/share/doc/%s/copyright" % package).read_bytes()
    note("%s: %d KiB; lib/: %s" % (tarball.name, tarball.stat().st_size // 1024, " ".join(libraries)))


def test_tarball_holds_the_polish_catalogue_and_manual_page_beside_the_game(unpacked, build, tmp_path):
    catalogue = unpacked / "locale/pl/LC_MESSAGES/drizzlet.mo"
    assert catalogue.read_bytes() == (build / "locale/pl/LC_MESSAGES/drizzlet.mo").read_bytes()
    assert (unpacked / "doc/drizzlet.pl.6.gz").is_file()
    folder, tree = catalogue_folder_of(unpacked / "drizzlet", tmp_path)
    assert folder == tree / unpacked.name / "locale"


@pytest.fixture
def hidden(unpacked, system_libraries, tmp_path):
    """A command prefix that runs a program in a mount namespace of its own
    where an empty file lies over every system copy of a library the tarball
    bundles (and over every SFML library). Root makes the namespace; anyone
    else a user namespace in which they are root."""
    files = sorted({system_libraries[name] for name in os.listdir(unpacked / "lib")} | every_sfml_library())
    assert any("libsfml-graphics" in f for f in files), files
    empty = tmp_path / "empty"
    empty.write_bytes(b"")
    unshare = ["unshare", "--mount"] + ([] if os.geteuid() == 0 else ["--map-root-user"])
    script = 'empty=$1; shift; while [ "$1" != -- ]; do mount --bind "$empty" "$1"; shift; done; shift; exec "$@"'
    return [*unshare, "sh", "-c", script, "hide", str(empty), *files, "--"]


def test_hidden_system_libraries_stop_the_built_game_but_not_the_tarballs(unpacked, hidden, build):
    lost = run(*hidden, build / "drizzlet", "--version", check=False)
    assert lost.returncode != 0 and "libsfml" in lost.stderr, "the system's SFML is not hidden: %r" % lost.stderr
    listed = run(*hidden, "ldd", unpacked / "bin/drizzlet").stdout
    assert "not found" not in listed, listed
    for name in os.listdir(unpacked / "lib"):
        found = re.search(r"^\s*%s => (\S+)" % re.escape(name), listed, re.M)
        assert found and Path(found[1]).resolve() == (unpacked / "lib" / name).resolve(), \
            "%s is not loaded from lib/:\n%s" % (name, listed)
    shown = run(*hidden, unpacked / "drizzlet", "--version", env={**os.environ, "HOME": str(unpacked)})
    assert shown.stdout.startswith("drizzlet ")


def test_tarball_plays_with_sfml_hidden_and_keeps_results_in_xdg_data_home(screen, launch, unpacked, hidden,
                                                                            tmp_path, note):
    before = sorted(str(p.relative_to(unpacked)) for p in unpacked.rglob("*"))
    xdg, cwd = tmp_path / "xdg", tmp_path / "run"
    xdg.mkdir()
    cwd.mkdir()
    game = launch(cwd, binary=unpacked / "drizzlet", env={"HOME": str(tmp_path), "XDG_DATA_HOME": str(xdg)},
                  prefix=hidden)
    views.start_mode(screen, 1)
    screen.press("Escape")
    views.wait_for_menu(screen, what="no menu after Escape in the game")
    screen.press("Escape")
    assert game.wait_exit(10) == 0
    data = xdg / "drizzlet/data"
    assert read_exact(data / "statistics.dat") == "0 0 0 "
    assert linked_into(data, unpacked / "data") is None
    assert not (xdg / "drizzlet/error_log.txt").exists(), read_exact(xdg / "drizzlet/error_log.txt")
    # The unpacked folder is left as it came.
    assert sorted(str(p.relative_to(unpacked)) for p in unpacked.rglob("*")) == before
    note("SFML and %d more bundled libraries hidden: menu, a Realistic game, Escape twice, status 0, "
         "statistics '0 0 0 ' in $XDG_DATA_HOME/drizzlet/data" % (len(os.listdir(unpacked / "lib")) - 4))


# ---- every command the scripts and the harness run -------------------------------------

# Words that stand first in a command but run no program of a package.
SHELL_WORDS = {"if", "then", "else", "elif", "fi", "for", "while", "until", "do", "done", "case", "esac", "in",
               "function", "select", "time", "!", "{", "}", "[[", "]]", "exec", "command", "local", "export",
               "return", "exit", "set", "shift", "trap", "cd", "read", "mapfile", "declare", "unset", "wait",
               "continue", "break", "eval", "source", ".", "printf", "echo", "true", "false", "test", "[", ":"}
# What a brand-new Debian with git and sudo already has besides its base system.
GIVEN = {"git", "sudo"}


def shell_commands(text):
    """The first word of every command in a shell script: at a line's start
    and after |, ;, &&, ||, $( and (."""
    found = set()
    for line in text.splitlines():
        line = re.sub(r"(^|\s)#.*$", "", line)
        for piece in re.split(r"\|\||&&|[|;]|\$\(|\(|\bthen\b|\bdo\b|\belse\b", line):
            words = [word for word in piece.split() if not re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", word)]
            if words:
                found.add(words[0].strip("\"'"))
    return found


def python_commands(text):
    """The program each subprocess call (or the harness's run) of a module names first."""
    return set(re.findall(r"(?:subprocess\.(?:run|Popen|check_output|check_call|call)\(\s*\[|\brun\(\s*)"
                          r"\"([A-Za-z0-9_.+-]+)\"", text))


def packages_of_programs(paths):
    """The Debian package that holds each program, by its path, the file it
    links to or the same path on the other side of the merged /usr; one dpkg
    call for all."""
    candidates = {}
    for path in paths:
        real = os.path.realpath(path)
        for candidate in (path, real):
            for variant in (candidate, re.sub(r"^/usr/(s?bin)/", r"/\1/", candidate),
                            re.sub(r"^/(s?bin)/", r"/usr/\1/", candidate)):
                candidates.setdefault(variant, set()).add(path)
    owners = {}
    for line in run("dpkg", "-S", *sorted(candidates), check=False).stdout.splitlines():
        packages, _, file = line.partition(": ")
        for path in candidates.get(file.strip(), ()):
            owners.setdefault(path, packages.split(",")[0].split(":")[0].strip())
    return owners


def setup_packages():
    text = read_exact(ROOT / "scripts" / "setup")
    listed = re.search(r"^packages=\((.*?)^\)", text, re.M | re.S)
    assert listed, "scripts/setup has no packages=( ... ) list"
    return set(listed[1].split())


def installed_closure(packages):
    """The packages and everything they depend on, as installed here."""
    out = run("apt-cache", "depends", "--recurse", "--installed", "--no-recommends", "--no-suggests",
              "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances", *sorted(packages)).stdout
    closure = set(packages)
    for line in out.splitlines():
        name = line.strip().split(":", 1)[-1].strip() if ":" in line else line.strip()
        closure.add(name.strip("<>").split(":")[0])
    return closure


def base_system():
    """What a minimal Debian has before anything is added: the required and
    essential packages, apt, and what they bring."""
    out = run("dpkg-query", "-W", "-f", "${Package} ${Essential} ${Priority}\\n").stdout
    base = {line.split()[0] for line in out.splitlines()
            if len(line.split()) == 3 and (line.split()[1] == "yes" or line.split()[2] == "required")}
    return installed_closure(base | {"apt"} | GIVEN)


def test_every_command_of_the_scripts_and_the_harness_comes_from_a_package_setup_installs(note):
    commands = set()
    for script in [ROOT / ".ci" / "run", *sorted((ROOT / "scripts").iterdir())]:
        commands |= shell_commands(read_exact(script))
    for module in sorted((ROOT / "tests" / "drive").glob("*.py")):
        commands |= python_commands(read_exact(module))
    allowed = installed_closure(setup_packages()) | base_system()
    paths = {}
    for name in sorted(commands - SHELL_WORDS):
        path = shutil.which(name) if "/" not in name and "$" not in name else None
        if path and not path.startswith(str(ROOT)):
            paths[name] = path
    owners = packages_of_programs(paths.values())
    programs = {name: owners.get(path) for name, path in paths.items()}
    unowned = sorted(name for name, package in programs.items() if package is None)
    missing = sorted("%s (%s)" % (name, package) for name, package in programs.items()
                     if package and package not in allowed)
    assert not missing, "run by the scripts or the harness, but not installed by scripts/setup: %s" % missing
    assert not unowned, "programs that no package holds: %s" % unowned
    note("%d programs run by the scripts and the harness, from %d packages" % (
        len(programs), len(set(programs.values()))))
