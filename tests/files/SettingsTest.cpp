/*
 * Checks the settings from their text form to the file and back, along with the key names they are
 * written in. Settings::parse turns text into values and falls back to the default where a line is
 * no good, while setNumber, setText and bindKey change one setting at a time. A key belongs to one
 * action at most, and much of the file tests what happens when two want the same one.
 * Settings::rows is indexed by the setting's id, so the order of the rows matters to the tables
 * here. Tests of read and write need a ScratchDir, because both use the fixed Settings::path.
 */
#include "files/Settings.hpp"
#include "files/KeyNames.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A misspelt name gives KeyNames::none instead of an error.
int key(const char* name)
{
    return KeyNames::code(name);
}

// Expected key pair of an action, first key first; the order counts in the comparison. Without a
// second name that place is KeyNames::none.
Settings::Keys keys(const char* first, const char* second = nullptr)
{
    return {key(first), second ? key(second) : KeyNames::none};
}

} // namespace

TEST(Settings, DefaultsAreTheTablesAndReadBackFromNothing)
{
    const Settings settings;
    EXPECT_EQ(settings.volume(), 100);
    EXPECT_EQ(settings.ambience(), 60);
    EXPECT_FALSE(settings.fullscreen());
    EXPECT_STREQ(settings.language(), "auto");
    EXPECT_TRUE(settings.mouse());
    EXPECT_TRUE(settings.hints());
    EXPECT_TRUE(settings.panning());
    EXPECT_FALSE(settings.speech());
    EXPECT_EQ(settings.keys(Settings::Left), keys("Left", "A"));
    EXPECT_EQ(settings.keys(Settings::Down), keys("Down", "S"));
    EXPECT_EQ(settings.keys(Settings::Right), keys("Right", "D"));
    EXPECT_EQ(settings.keys(Settings::Pause), keys("P", "Pause"));
    EXPECT_EQ(settings.keys(Settings::Mute), keys("M"));
    // Compares the text of each setting with its row, which also covers the settings that have no
    // check of their own above.
    for (int id = 0; id < Settings::Count; ++id)
        EXPECT_EQ(settings.text(id), Settings::rows[static_cast<std::size_t>(id)].defaultValue) << id;
    EXPECT_EQ(Settings::parse(""), settings);
}

TEST(Settings, ReadsEachLineItCanAndLeavesTheRestAtTheDefaults)
{
    // The file, then the value every setting then has, in row order.
    struct Case {
        const char* name;
        std::string text;
        // A new setting needs a value in each case below, at the place of its id; otherwise the
        // later values shift to the wrong settings.
        std::array<const char*, Settings::Count> values;
    };
    // A line that fails leaves its setting alone: ambience = -1 gives the default 60, not 0, and
    // three keys for left give back "Left A" instead of the first two. 4294967296 is 2^32 and
    // would wrap to a valid 0 in 32 bits, so the 60 shows that it was refused. Keys are shared out
    // after all lines are read: with "mute = A" and "left = A Z", Left keeps A and Z, and Mute,
    // left with nothing, gets its default M. With "left = M" that default is taken too, and Mute
    // has no key.
    const Case cases[] = {
        {"every name",
            "volume = 40\nambience = 0\nfullscreen = 1\nlanguage = pl\nmouse = 0\nhints = 0\nbackground_fps = 0\nname "
            "= Żaneta Ćma\nspeed "
            "= 70\none_switch = 1\nflashes = 0\nghost = 0\npanning = 0\nspeech = 1\n"
            "left "
            "= J\ndown = K\nright "
            "= L Semicolon\n"
            "pause = Space\nmute = F1 Num0\n",
            {"40", "0", "1", "pl", "0", "0", "0", "Żaneta Ćma", "70", "1", "0", "0", "0", "1", "J", "K", "L Semicolon",
                "Space", "F1 Num0"}},
        {"no spaces, any order, tabs", "mute=N\nvolume=0\n\tlanguage\t=\ten\t\n",
            {"0", "60", "0", "en", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "Left A", "Down S", "Right D",
                "P Pause", "N"}},
        {"range ends", "volume = 100\nambience = 100\nfullscreen = 0\nmouse = 1\nhints = 0\nspeed = 50\n",
            {"100", "100", "0", "auto", "1", "0", "15", "", "50", "0", "1", "40", "1", "0", "Left A", "Down S",
                "Right D", "P Pause", "M"}},
        {"out of range",
            "volume = 101\nambience = -1\nfullscreen = 2\nmouse = 2\nhints = -1\nbackground_fps = 61\n"
            "speed = 49\none_switch = 2\nflashes = 2\nghost = 101\n",
            {"100", "60", "0", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "Left A", "Down S",
                "Right D", "P Pause", "M"}},
        {"bad values",
            "volume = loud\nambience = 5.5\nfullscreen = yes\nlanguage = de\nleft = Left A B\ndown = Foo\n"
            "right =\npause = p\nmute = 99999999999\nmouse = on\nhints = 1 0\nspeed = 101\nspeed = 75.5\n",
            {"100", "60", "0", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "Left A", "Down S",
                "Right D", "P Pause", "M"}},
        {"leading zeros and a number past int", "volume = 007\nambience = 4294967296\n",
            {"7", "60", "0", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "Left A", "Down S", "Right D",
                "P Pause", "M"}},
        {"comments", "# volume = 10\nvolume = 20 # quieter\nambience = # nothing\n  # mute = X\n",
            {"20", "60", "0", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "Left A", "Down S",
                "Right D", "P Pause", "M"}},
        {"CRLF and a BOM", "\xEF\xBB\xBFvolume = 30\r\nfullscreen = 1\r\nleft = Q W\r\n",
            {"30", "60", "1", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "Q W", "Down S", "Right D",
                "P Pause", "M"}},
        {"unknown names and damaged lines", "colour = red\nvolume\n= 5\nvolume 50\nVolume = 5\n\x01\xff=\xfe\n",
            {"100", "60", "0", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "Left A", "Down S",
                "Right D", "P Pause", "M"}},
        {"the last of a name twice", "volume = 10\nvolume = 90\n",
            {"90", "60", "0", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "Left A", "Down S",
                "Right D", "P Pause", "M"}},
        {"old key names", "left = Return Dash\n",
            {"100", "60", "0", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "Enter Hyphen", "Down S",
                "Right D", "P Pause", "M"}},
        {"a key named twice in one action", "left = A A\n",
            {"100", "60", "0", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "A", "Down S", "Right D",
                "P Pause", "M"}},
        // A key named by two actions stays with the first in left, down,
        // right, pause, mute, whatever the order of the lines.
        {"a key in two actions", "mute = A\nleft = A Z\n",
            {"100", "60", "0", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "A Z", "Down S", "Right D",
                "P Pause", "M"}},
        {"a key taken from a later default", "left = P\n",
            {"100", "60", "0", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "P", "Down S", "Right D",
                "Pause", "M"}},
        {"an action left with none takes its free defaults", "left = M\nmute = M\n",
            {"100", "60", "0", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "M", "Down S", "Right D",
                "P Pause", ""}},
        {"both keys taken", "left = Down S\n",
            {"100", "60", "0", "auto", "1", "1", "15", "", "100", "0", "1", "40", "1", "0", "Down S", "", "Right D",
                "P Pause", "M"}},
    };
    for (const Case& c : cases) {
        // Each text starts from fresh defaults, so nothing carries over from one case to the next.
        const Settings settings = Settings::parse(c.text);
        for (int id = 0; id < Settings::Count; ++id)
            EXPECT_EQ(settings.text(id), c.values[static_cast<std::size_t>(id)])
                << c.name << ": " << Settings::rows[static_cast<std::size_t>(id)].name;
    }
}

TEST(Settings, NoiseAndABigFileGiveTheDefaults)
{
    std::string noise;
    unsigned state = 12345;
    for (int i = 0; i < 4096; ++i) {
        // A fixed start and unsigned arithmetic, which wraps without overflow, give the same noise
        // in each run.
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 16);
    }
    // The newline in front ends the last line of noise, so the good line stands by itself.
    EXPECT_EQ(Settings::parse(noise + "\nvolume = 5\n").volume(), 5) << "a good line after noise still counts";

    ScratchDir dir(ScratchDir::Media::None);
    // 64 KiB exactly is read; a byte more and the file is not ours.
    const std::string line = "volume = 5\n";
    // The line has 11 bytes, "#" and the last newline make 2 more, and the x's fill the rest: 11 +
    // 1 + 65523 + 1 = 65536. The filling is a comment, so size alone decides whether the 5 is
    // read.
    dir.write(Settings::path, line + "#" + std::string(Settings::maxBytes - line.size() - 2, 'x') + "\n");
    EXPECT_EQ(Settings::read().volume(), 5);
    dir.write(Settings::path, line + "#" + std::string(Settings::maxBytes - line.size() - 1, 'x') + "\n");
    EXPECT_EQ(Settings::read(), Settings()) << "one byte over 64 KiB";
    // Blank lines would parse without trouble; again only the size makes read fall back to the
    // defaults.
    dir.write(Settings::path, line + std::string(1 << 20, '\n'));
    EXPECT_EQ(Settings::read(), Settings()) << "1 MiB";
    dir.remove(Settings::path);
    EXPECT_EQ(Settings::read(), Settings()) << "no file";
}

TEST(Settings, WhatIsWrittenReadsBackTheSame)
{
    ScratchDir dir(ScratchDir::Media::None);
    Settings settings;
    settings.setNumber(Settings::Volume, 30);
    // setNumber moves a number to the nearer end of its range, so 250 is written as 100, whereas
    // the same number in a file would be refused.
    settings.setNumber(Settings::Ambience, 250);
    settings.setNumber(Settings::Fullscreen, 1);
    // Language is set by its place among the choices, and 2 stands for "pl".
    settings.setNumber(Settings::Language, 2);
    // A key that no action had goes first, the old first key moves to second place and the old
    // second one drops out: "Left A" becomes "Numpad4 Left".
    settings.bindKey(Settings::Left, key("Numpad4"));
    settings.bindKey(Settings::Mute, key("Enter"));
    ASSERT_TRUE(settings.write());
    const std::string written = dir.read(Settings::path);
    // The newlines on both sides make the search match a whole line, so a longer name or value
    // can't pass by accident.
    EXPECT_NE(written.find("\nvolume = 30\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nambience = 100\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nlanguage = pl\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nleft = Numpad4 Left\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nmute = Enter M\n"), std::string::npos) << written;
    EXPECT_EQ(Settings::read(), settings);
    // Guards the check above: it would mean little if the settings were still the defaults.
    EXPECT_NE(Settings::read(), Settings());
    EXPECT_EQ(Settings::parse(Settings().format()), Settings());
}

TEST(Settings, ABoundKeyIsSwappedWithTheActionThatHadIt)
{
    Settings settings;
    // S belongs to Down, so the two actions trade keys: Left gives up its first key, Left, and
    // keeps A as its second. Down gets that key in the place where S was, so neither action loses
    // a key.
    settings.bindKey(Settings::Left, key("S"));
    EXPECT_EQ(settings.keys(Settings::Left), keys("S", "A"));
    EXPECT_EQ(settings.keys(Settings::Down), keys("Down", "Left")) << "S's place takes Left's old first key";
    settings.bindKey(Settings::Left, key("A"));
    EXPECT_EQ(settings.keys(Settings::Left), keys("A", "S")) << "its own second key becomes its first";
    settings.bindKey(Settings::Mute, key("F2"));
    EXPECT_EQ(settings.keys(Settings::Mute), keys("F2", "M"));
    // M, the second key by now, falls out for good because F3 was free and no other action has to
    // be paid back.
    settings.bindKey(Settings::Mute, key("F3"));
    EXPECT_EQ(settings.keys(Settings::Mute), keys("F3", "F2"));
    // Volume is not an action and KeyNames::count is one past the last key, so neither call
    // changes anything. The last check confirms that Q was bound nowhere.
    settings.bindKey(Settings::Volume, key("Q"));
    settings.bindKey(Settings::Pause, KeyNames::count);
    EXPECT_EQ(settings.keys(Settings::Pause), keys("P", "Pause"));
    EXPECT_EQ(settings.actionOf(key("F3")), Settings::Mute);
    EXPECT_EQ(settings.actionOf(key("Q")), -1);
}

TEST(Settings, NumbersAreHeldInTheirRangeAndTextsCheckedLikeTheFile)
{
    Settings settings;
    settings.setNumber(Settings::Volume, -10);
    EXPECT_EQ(settings.volume(), 0);
    // 7 is past the last choice and is held at it, "pl".
    settings.setNumber(Settings::Language, 7);
    EXPECT_STREQ(settings.language(), "pl");
    // Unlike setNumber, setText refuses a number outside the range and keeps the value there was,
    // here 0.
    EXPECT_FALSE(settings.setText(Settings::Volume, "110"));
    EXPECT_EQ(settings.volume(), 0);
    EXPECT_TRUE(settings.setText(Settings::Language, "en"));
    EXPECT_STREQ(settings.language(), "en");
    EXPECT_FALSE(settings.setText(Settings::Down, "A")) << "A is Left's";
    // Keys of other actions are left out, and the call succeeds if at least one remains. A stays
    // with Left, so Down ends up with X alone, without its old keys.
    EXPECT_TRUE(settings.setText(Settings::Down, "A X"));
    EXPECT_EQ(settings.keys(Settings::Down), keys("X"));
    EXPECT_FALSE(settings.setText(Settings::Count, "1"));
}

TEST(KeyNames, NamesAndCodesGoBothWays)
{
    // Goes through the whole range, so a key without a name, or two keys sharing one, would show
    // up here.
    for (int code = 0; code < KeyNames::count; ++code)
        EXPECT_EQ(KeyNames::code(KeyNames::name(code)), code) << code;
    // Older spellings are accepted when reading, but name() gives one spelling for a code, so they
    // are not written back.
    EXPECT_EQ(KeyNames::code("Return"), KeyNames::code("Enter"));
    EXPECT_EQ(KeyNames::code("BackSpace"), KeyNames::code("Backspace"));
    // Letter case counts, and an unknown name gives none.
    EXPECT_EQ(KeyNames::code("left"), KeyNames::none);
    EXPECT_EQ(KeyNames::code(""), KeyNames::none);
    EXPECT_EQ(KeyNames::name(-1), nullptr);
    EXPECT_EQ(KeyNames::name(KeyNames::count), nullptr);
}

TEST(Settings, TheNameIsOneABestGameCouldHaveOrNone)
{
    // The control character's string is split in two because a hex escape takes as many hex digits
    // as follow: "\x01B" would be the single character 0x1B. A name that breaks a rule is dropped
    // whole and not shortened, so the thirteen letters give an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"name = Ala", "Ala"},
        {"name = Żaneta Ćma", "Żaneta Ćma"},
        {"name =   Ola  ", "Ola"},    // the blanks around a value are the line's
        {"name = abcdefghijklm", ""}, // thirteen characters
        {"name = A#B", "A"},          // a comment starts at #
        {"name = \xC5", ""},          // not UTF-8
        {"name = A\x01"
         "B",
            ""}, // a control character
        {"name =", ""},
    };
    for (const auto& [text, name] : cases) {
        const Settings settings = Settings::parse(text);
        EXPECT_EQ(settings.name(), name) << text;
        // Whatever parse accepts must survive being written out, including the names it turned
        // down.
        EXPECT_EQ(Settings::parse(settings.format()), settings) << text;
    }
    Settings settings;
    // In the file everything from # on is a comment, so this name would come back as "A". setText
    // refuses it instead of letting the name change on the next start.
    EXPECT_FALSE(settings.setText(Settings::Name, "A#B")) << "it would not read back";
    EXPECT_TRUE(settings.setText(Settings::Name, "Łucja"));
    EXPECT_EQ(settings.text(Settings::Name), "Łucja");
    EXPECT_NE(settings, Settings());
    // The name is no number, so setNumber leaves it alone.
    settings.setNumber(Settings::Name, 3);
    EXPECT_EQ(settings.name(), "Łucja");
    EXPECT_TRUE(settings.setText(Settings::Name, ""));
    // An empty name is the default, so clearing it makes the settings equal to fresh ones again.
    EXPECT_EQ(settings, Settings());
}
