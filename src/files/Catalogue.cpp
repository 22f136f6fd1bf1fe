#include "files/Catalogue.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

// The first word of every .mo, as written by a machine of the file's own byte
// order; read the other way round, the file is of the other order.
constexpr std::uint32_t magic = 0x950412de;
constexpr std::uint32_t swappedMagic = 0xde120495;

// Reads the 32-bit words of a .mo in its own byte order, every offset checked
// against the size, so that no file can make it read outside its bytes.
class Words
{
public:
    Words(const std::string& bytes, bool bigEndian) : bytes(bytes), bigEndian(bigEndian) {}

    bool word(std::uint64_t offset, std::uint32_t& value) const
    {
        if (offset > bytes.size() || bytes.size() - offset < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[offset + (bigEndian ? i : 3 - i)]);
            value = (value << 8) | byte;
        }
        return true;
    }

    // The string that entry `index` of the table at `table` points to, up to
    // its first NUL: a plural entry answers with its singular form, which is
    // all the game asks for.
    bool string(std::uint64_t table, std::uint32_t index, std::string& text) const
    {
        std::uint32_t length = 0;
        std::uint32_t offset = 0;
        const std::uint64_t entry = table + 8 * std::uint64_t(index);
        if (!word(entry, length) || !word(entry + 4, offset))
            return false;
        // Every string ends in a NUL that its length does not count.
        if (offset >= bytes.size() || bytes.size() - offset <= length || bytes[offset + length] != '\0')
            return false;
        text.assign(bytes, offset, length);
        const auto nul = text.find('\0');
        if (nul != std::string::npos)
            text.resize(nul);
        return true;
    }

private:
    const std::string& bytes;
    bool bigEndian;
};

Catalogue& processCatalogue()
{
    static Catalogue catalogue;
    return catalogue;
}

} // namespace

bool Catalogue::parse(const std::string& bytes)
{
    translations.clear();
    std::uint32_t first = 0;
    if (!Words(bytes, false).word(0, first) || (first != magic && first != swappedMagic))
        return false;
    const Words words(bytes, first == swappedMagic);

    std::uint32_t revision = 0;
    std::uint32_t count = 0;
    std::uint32_t originals = 0;
    std::uint32_t translated = 0;
    if (!words.word(4, revision) || !words.word(8, count) || !words.word(12, originals) || !words.word(16, translated))
        return false;
    // Major revisions 0 and 1 share this layout; a later one may not.
    if ((revision >> 16) > 1)
        return false;

    std::map<std::string, std::string> read;
    std::string original;
    std::string translation;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!words.string(originals, i, original) || !words.string(translated, i, translation))
            return false;
        // The header (the empty original) tells the translators' tools about
        // the file; an empty translation means none.
        if (original.empty() || translation.empty())
            continue;
        read[original] = translation;
    }
    translations = std::move(read);
    return true;
}

bool Catalogue::read(const std::string& path)
{
    translations.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return !file.bad() && parse(bytes);
}

const char* Catalogue::translate(const char* text) const
{
    const auto found = translations.find(text);
    return found == translations.end() ? text : found->second.c_str();
}

void Catalogue::install(Catalogue catalogue)
{
    processCatalogue() = std::move(catalogue);
}

const Catalogue& Catalogue::installed()
{
    return processCatalogue();
}

const char* _(const char* text)
{
    return processCatalogue().translate(text);
}
