// The settings file under the fuzzer: whatever bytes data/settings.txt holds,
// Settings reads them without a crash or undefined behaviour into values the
// game can use (every number in its range, every key a key, no key with two
// actions), a BOM in front changes nothing, and what format() writes reads
// back the same.

#include "files/Settings.hpp"
#include "files/KeyNames.hpp"

#include "ReferenceReader.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string show(const Settings& settings)
{
    std::string text;
    for (int id = 0; id < Settings::Count; ++id)
        text += std::string(Settings::rows[static_cast<std::size_t>(id)].name) + "=" + settings.text(id) + "; ";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string input = fuzz::quoted(text);
    const Settings settings = Settings::parse(text);

    std::vector<int> keys;
    for (int id = 0; id < Settings::Count; ++id) {
        const Settings::Row& row = Settings::rows[static_cast<std::size_t>(id)];
        if (row.kind != Settings::Kind::Keys) {
            FUZZ_CHECK(settings.number(id) >= row.low && settings.number(id) <= row.high, "%s of %s is %d", row.name,
                input.c_str(), settings.number(id));
            continue;
        }
        const Settings::Keys held = settings.keys(id);
        FUZZ_CHECK(held[0] != KeyNames::none || held[1] == KeyNames::none, "%s of %s has a second key only", row.name,
            input.c_str());
        for (int key : held) {
            if (key == KeyNames::none)
                continue;
            FUZZ_CHECK(KeyNames::name(key) != nullptr, "%s of %s holds code %d", row.name, input.c_str(), key);
            for (int other : keys)
                FUZZ_CHECK(other != key, "key %s is held twice after %s", KeyNames::name(key), input.c_str());
            keys.push_back(key);
        }
    }

    if (text.compare(0, 3, "\xEF\xBB\xBF") != 0)
        FUZZ_CHECK(Settings::parse("\xEF\xBB\xBF" + text) == settings, "a BOM before %s changes {%s}", input.c_str(),
            show(settings).c_str());

    const std::string written = settings.format();
    const Settings back = Settings::parse(written);
    FUZZ_CHECK(back == settings, "%s reads back as {%s}, not {%s}", fuzz::quoted(written).c_str(), show(back).c_str(),
        show(settings).c_str());
    return 0;
}
