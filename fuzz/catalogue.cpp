// Compiled catalogues under the fuzzer: whatever bytes a .mo file holds,
// Catalogue::parse reads them without a crash or undefined behaviour, takes
// exactly the files a plain reader with 64-bit offsets takes, with the same
// texts, and refuses the rest whole; a text it lacks answers itself; and the
// same file written in the other byte order reads the same.

#include "files/Catalogue.hpp"

#include "ReferenceReader.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Reference {
    bool accepted = false;
    std::map<std::string, std::string> entries;
    // Where the words a byte-order swap turns lie, and the strings' ranges.
    std::set<std::uint64_t> words;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> strings;
};

std::uint64_t word(const std::string& bytes, std::uint64_t at, bool big)
{
    const auto byte = [&](int i) { return std::uint64_t(static_cast<unsigned char>(bytes[at + i])); };
    return big ? (byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3))
               : (byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0));
}

Reference reference(const std::string& bytes)
{
    Reference r;
    const std::uint64_t size = bytes.size();
    if (size < 20)
        return r;
    const bool big = word(bytes, 0, true) == 0x950412de;
    if (!big && word(bytes, 0, false) != 0x950412de)
        return r;
    if ((word(bytes, 4, big) >> 16) > 1)
        return r;
    const std::uint64_t count = word(bytes, 8, big);
    const std::uint64_t tables[2] = {word(bytes, 12, big), word(bytes, 16, big)};
    for (std::uint64_t at = 0; at < 20; at += 4)
        r.words.insert(at);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string texts[2];
        for (int t = 0; t < 2; ++t) {
            const std::uint64_t entry = tables[t] + 8 * i;
            if (entry + 8 > size)
                return Reference{};
            const std::uint64_t length = word(bytes, entry, big);
            const std::uint64_t offset = word(bytes, entry + 4, big);
            if (offset + length + 1 > size || bytes[offset + length] != '\0')
                return Reference{};
            r.words.insert(entry);
            r.words.insert(entry + 4);
            r.strings.emplace_back(offset, offset + length);
            texts[t] = bytes.substr(offset, length);
            texts[t] = texts[t].substr(0, texts[t].find('\0'));
        }
        if (!texts[0].empty() && !texts[1].empty())
            r.entries[texts[0]] = texts[1];
    }
    r.accepted = true;
    return r;
}

std::string swapped(std::string bytes, const std::set<std::uint64_t>& words)
{
    for (const std::uint64_t at : words) {
        std::swap(bytes[at], bytes[at + 3]);
        std::swap(bytes[at + 1], bytes[at + 2]);
    }
    return bytes;
}

// Whether the words a swap turns overlap each other or a string: then the
// swapped file is another file, not the same one in the other order.
bool overlaps(const Reference& r)
{
    std::uint64_t previous = 0;
    for (const std::uint64_t at : r.words) {
        if (at != 0 && at < previous + 4)
            return true;
        previous = at;
    }
    for (const auto& [begin, end] : r.strings) {
        const auto at = r.words.lower_bound(begin >= 3 ? begin - 3 : 0);
        if (at != r.words.end() && *at <= end)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string input = fuzz::quoted(bytes);

    Catalogue catalogue;
    const bool accepted = catalogue.parse(bytes);
    const Reference expected = reference(bytes);
    FUZZ_CHECK(accepted == expected.accepted, "Catalogue::parse(%s) %s, the plain reader %s", input.c_str(),
        accepted ? "took it" : "refused it", expected.accepted ? "takes it" : "refuses it");
    FUZZ_CHECK(catalogue.entries() == expected.entries, "Catalogue::parse(%s) read %zu texts, the plain reader %zu",
        input.c_str(), catalogue.entries().size(), expected.entries.size());

    const char* missing = "\x01 a text no catalogue has";
    if (!catalogue.entries().count(missing))
        FUZZ_CHECK(
            catalogue.translate(missing) == missing, "Catalogue::parse(%s) translates a text it lacks", input.c_str());
    for (const auto& [original, translation] : catalogue.entries())
        FUZZ_CHECK(catalogue.translate(original.c_str()) == translation && !original.empty() && !translation.empty(),
            "Catalogue::parse(%s) answers %s for %s", input.c_str(),
            fuzz::quoted(catalogue.translate(original.c_str())).c_str(), fuzz::quoted(original).c_str());

    if (accepted && !overlaps(expected)) {
        Catalogue other;
        const std::string turned = swapped(bytes, expected.words);
        FUZZ_CHECK(other.parse(turned) && other.entries() == catalogue.entries(),
            "Catalogue::parse(%s) reads otherwise in the other byte order, %s", input.c_str(),
            fuzz::quoted(turned).c_str());
    }
    return 0;
}
