/*
 * Checks Catalogue, which reads gettext .mo files and looks up translations. The input is either a
 * file that msgfmt compiled, read by bytesOf, or a small catalogue that Written builds in memory,
 * where set can overwrite a single word. Most tests hand these bytes to parse and then look at
 * entries() and translate(); a refused catalogue has to end up empty. The last test goes through
 * the installed catalogue, the one that _ uses.
 */
#include "files/Catalogue.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// The build compiles po/pl.po with msgfmt in both byte orders into this folder.
#ifndef DRIZZLET_TEST_CATALOGUES
#error "the build names the folder of the test catalogues as DRIZZLET_TEST_CATALOGUES"
#endif

namespace {

std::string bytesOf(const std::string& name)
{
    std::ifstream file(std::string(DRIZZLET_TEST_CATALOGUES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << name;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A catalogue laid out as msgfmt lays it, little-endian: header, the table
// of originals, the table of translations, then the strings, each ending in
// a NUL. Tests damage it word by word.
struct Written {
    std::string bytes;
    // The header is seven 32-bit words, so the first table starts at byte 28.
    std::uint32_t originals = 28;
    std::uint32_t translations = 0;

    // The tables take 8 bytes an entry, a length and an offset. With the three entries of sample,
    // the originals start at 28, the translations at 52 and the strings at 76.
    explicit Written(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        const auto count = static_cast<std::uint32_t>(entries.size());
        translations = originals + 8 * count;
        std::uint32_t offset = translations + 8 * count;
        bytes.assign(offset, '\0');
        set(0, 0x950412de);
        set(8, count);
        set(12, originals);
        set(16, translations);
        // Both words are set before the string is appended, while bytes.size() is still its
        // offset. The length leaves out the NUL.
        for (std::uint32_t i = 0; i < count; ++i) {
            for (const auto& [table, text] :
                {std::make_pair(originals, entries[i].first), std::make_pair(translations, entries[i].second)}) {
                set(table + 8 * i, static_cast<std::uint32_t>(text.size()));
                set(table + 8 * i + 4, static_cast<std::uint32_t>(bytes.size()));
                bytes += text;
                bytes += '\0';
            }
        }
        (void)offset;
    }

    // Puts the low byte first whatever the machine's own order. The four bytes must already exist,
    // as bytes doesn't grow here.
    void set(std::uint32_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
};

const std::vector<std::pair<std::string, std::string>> sample = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"GAME OVER!", "KONIEC GRY!"},
    {"Play", "Graj"},
};

TEST(Catalogue, msgfmtOutputOfEitherByteOrderReadsTheSame)
{
    Catalogue little;
    Catalogue big;
    ASSERT_TRUE(little.parse(bytesOf("little.mo")));
    ASSERT_TRUE(big.parse(bytesOf("big.mo")));
    // The two files really differ, so equal entries mean that the byte order was handled.
    EXPECT_NE(bytesOf("little.mo"), bytesOf("big.mo"));
    EXPECT_GT(little.entries().size(), 10u);
    EXPECT_EQ(little.entries(), big.entries());
    EXPECT_STREQ(little.translate("Play"), "Graj");
    EXPECT_STREQ(big.translate("GAME OVER!"), "KONIEC GRY!");
    // The header is no text of the game's.
    EXPECT_EQ(little.entries().count(""), 0u);
}

TEST(Catalogue, aTextItLacksIsItselfAndAnEmptyCatalogueIsEnglish)
{
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.read(std::string(DRIZZLET_TEST_CATALOGUES) + "/little.mo"));
    const char* text = "A text no catalogue has";
    // Compares pointers, not letters: the very pointer passed in has to come back.
    EXPECT_EQ(catalogue.translate(text), text);
    EXPECT_STREQ(catalogue.translate(""), "");

    const Catalogue english;
    EXPECT_EQ(english.translate("Play"), std::string("Play"));
}

TEST(Catalogue, readsWhatItsOwnWriterLaysOutAndSkipsEmptyTranslations)
{
    Catalogue catalogue;
    auto entries = sample;
    entries.emplace_back("Statistics", "");
    ASSERT_TRUE(catalogue.parse(Written(entries).bytes));
    // Of the four entries, the header and the untranslated one are left out.
    EXPECT_EQ(catalogue.entries().size(), 2u);
    EXPECT_STREQ(catalogue.translate("Statistics"), "Statistics");
    EXPECT_STREQ(catalogue.translate("Play"), "Graj");
}

TEST(Catalogue, aPluralEntryAnswersItsSingularForm)
{
    Catalogue catalogue;
    // The lengths given, 10 and 20, keep the NULs between the forms; without them each string
    // would end at its first NUL.
    ASSERT_TRUE(
        catalogue.parse(Written({{std::string("drop\0drops", 10), std::string("kropla\0krople\0kropel", 20)}}).bytes));
    EXPECT_STREQ(catalogue.translate("drop"), "kropla");
}

TEST(Catalogue, everyCutShortCatalogueIsRefusedWhole)
{
    const std::string whole = bytesOf("little.mo");
    Catalogue catalogue;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // Fills the catalogue first, so the check below shows that a refused parse also clears
        // what was there before.
        catalogue.parse(whole);
        ASSERT_FALSE(catalogue.parse(whole.substr(0, size))) << "cut to " << size << " bytes";
        ASSERT_TRUE(catalogue.entries().empty()) << "cut to " << size << " bytes";
    }
}

TEST(Catalogue, damagedWordsAreRefusedWithoutReadingOutsideTheFile)
{
    const Written good(sample);
    // 52 + 8 = 60 holds the length of "KONIEC GRY!", which is 11, and the word at 64 holds its
    // offset.
    const std::uint32_t entry = good.translations + 8; // the second translation
    const std::uint32_t size = static_cast<std::uint32_t>(good.bytes.size());
    const struct {
        const char* what;
        std::uint32_t at;
        std::uint32_t value;
    } cases[] = {
        {"another magic word", 0, 0x12345678},
        {"a later major revision", 4, 0x00020000},
        {"more entries than the tables hold", 8, 4},
        {"the largest count", 8, 0xffffffff},
        {"the originals' table past the end", 12, size},
        {"the translations' table at the top of the address range", 16, 0xfffffffc},
        {"a string past the end", entry + 4, size + 100},
        {"a string that wraps round", entry + 4, 0xfffffffe},
        {"a length past the end", entry, size},
        {"the largest length", entry, 0xffffffff},
        {"a string without its NUL", entry, 3},
    };
    for (const auto& damage : cases) {
        Written damaged = good;
        damaged.set(damage.at, damage.value);
        Catalogue catalogue;
        EXPECT_FALSE(catalogue.parse(damaged.bytes)) << damage.what;
        EXPECT_TRUE(catalogue.entries().empty()) << damage.what;
    }
}

TEST(Catalogue, aMissingFileIsRefused)
{
    const ScratchDir scratch(ScratchDir::Media::None);
    Catalogue catalogue;
    EXPECT_FALSE(catalogue.read("locale/pl/LC_MESSAGES/drizzlet.mo"));
    scratch.write("empty.mo", "");
    EXPECT_FALSE(catalogue.read("empty.mo"));
}

TEST(Catalogue, underscoreTranslatesWithTheInstalledCatalogue)
{
    const char* play = "Play";
    EXPECT_EQ(_(play), play);
    Catalogue polish;
    ASSERT_TRUE(polish.parse(Written(sample).bytes));
    Catalogue::install(std::move(polish));
    EXPECT_STREQ(_("Play"), "Graj");
    EXPECT_STREQ(_(N_("GAME OVER!")), "KONIEC GRY!");
    EXPECT_EQ(_(N_("Exit")), std::string("Exit"));
    // The installed catalogue outlives this test, so an empty one goes back for the tests that run
    // after it.
    Catalogue::install(Catalogue());
    EXPECT_EQ(_(play), play);
}

} // namespace
