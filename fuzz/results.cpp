// The record and statistics files under the fuzzer: whatever bytes data/rekord.dat
// or data/statistics.dat hold, ResultFile reads them without a crash or undefined
// behaviour, the signed and unsigned readers agree, both agree with a plain
// reader built on the C library, and what format() writes reads back the same.

#include "files/ResultFile.hpp"

#include "ReferenceReader.hpp"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string show(const ResultFile::Values& v)
{
    return std::to_string(v[0]) + ", " + std::to_string(v[1]) + ", " + std::to_string(v[2]);
}

std::string show(const ResultFile::UnsignedValues& v)
{
    return std::to_string(v[0]) + ", " + std::to_string(v[1]) + ", " + std::to_string(v[2]);
}

// Three decimal numbers, each followed by exactly one blank, nothing else.
bool wellFormed(const std::string& written)
{
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        if (at < written.size() && written[at] == '-')
            ++at;
        const std::size_t digits = at;
        while (at < written.size() && written[at] >= '0' && written[at] <= '9')
            ++at;
        if (at == digits || at - digits > 10 || (at - digits > 1 && written[digits] == '0'))
            return false;
        if (at >= written.size() || written[at++] != ' ')
            return false;
    }
    return at == written.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string input = fuzz::quoted(text);

    const ResultFile::Values values = ResultFile::parse(text);
    const ResultFile::UnsignedValues unsignedValues = ResultFile::parseUnsigned(text);

    // The plain reader: stop at the first value that can't be read, zeros after it.
    ResultFile::Values expected{0, 0, 0};
    ResultFile::UnsignedValues expectedUnsigned{0, 0, 0};
    fuzz::ReferenceReader signedReader(text);
    for (int& value : expected)
        signedReader.readInt(value);
    fuzz::ReferenceReader unsignedReader(text);
    for (unsigned& value : expectedUnsigned)
        unsignedReader.readUnsigned(value);
    FUZZ_CHECK(values == expected, "parse(%s) gave {%s}, expected {%s}", input.c_str(), show(values).c_str(),
        show(expected).c_str());
    FUZZ_CHECK(unsignedValues == expectedUnsigned, "parseUnsigned(%s) gave {%s}, expected {%s}", input.c_str(),
        show(unsignedValues).c_str(), show(expectedUnsigned).c_str());

    // The two readers agree value for value until the signed one saturates
    // (INT_MIN or INT_MAX may stand for a larger number): 0..INT_MAX alike,
    // and a negative number wraps around in the unsigned one.
    for (std::size_t i = 0; i < values.size() && values[i] != INT_MIN && values[i] != INT_MAX; ++i)
        FUZZ_CHECK(unsignedValues[i] == static_cast<unsigned>(values[i]),
            "parse and parseUnsigned disagree on value %zu of %s: {%s} and {%s}", i, input.c_str(),
            show(values).c_str(), show(unsignedValues).c_str());

    // What the game writes back reads back the same, in both readers, and
    // anything after the three values is ignored.
    const std::string written = ResultFile::format(values);
    FUZZ_CHECK(wellFormed(written), "format({%s}) wrote %s", show(values).c_str(), fuzz::quoted(written).c_str());
    FUZZ_CHECK(ResultFile::parse(written) == values, "%s does not read back as {%s}", fuzz::quoted(written).c_str(),
        show(values).c_str());
    const ResultFile::UnsignedValues writtenUnsigned = ResultFile::parseUnsigned(written);
    for (std::size_t i = 0; i < values.size(); ++i)
        FUZZ_CHECK(writtenUnsigned[i] == static_cast<unsigned>(values[i]), "parseUnsigned(%s) gave {%s}",
            fuzz::quoted(written).c_str(), show(writtenUnsigned).c_str());
    FUZZ_CHECK(ResultFile::parse(written + text) == values, "%s followed by %s does not read as {%s}",
        fuzz::quoted(written).c_str(), input.c_str(), show(values).c_str());
    return 0;
}
