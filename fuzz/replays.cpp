// The replay file under the fuzzer: whatever bytes a replay holds, Replay
// reads them without a crash, undefined behaviour or a runaway allocation;
// what it takes it writes back as bytes that read the same. The bytes are
// also read with their check sum made right, so the fuzzer gets past it to
// the stream behind.

#include "files/Replay.hpp"

#include "ReferenceReader.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string withRightSum(std::string bytes)
{
    if (bytes.size() < 4)
        return bytes;
    bytes.resize(bytes.size() - 4);
    const std::uint32_t sum = Replay::checkSum(bytes, bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((sum >> (8 * i)) & 0xffu));
    return bytes;
}

void check(const std::string& bytes)
{
    std::string problem;
    const std::optional<Replay> replay = Replay::decode(bytes, problem);
    if (!replay) {
        FUZZ_CHECK(!problem.empty() && problem.find('\n') == std::string::npos, "%s refused without one line: %s",
            fuzz::quoted(bytes).c_str(), fuzz::quoted(problem).c_str());
        return;
    }
    const std::string again = replay->encode();
    std::string second;
    const std::optional<Replay> back = Replay::decode(again, second);
    FUZZ_CHECK(
        back.has_value(), "%s read, but written back it is refused: %s", fuzz::quoted(bytes).c_str(), second.c_str());
    FUZZ_CHECK(back->frames == replay->frames && back->lastEvents == replay->lastEvents
                   && back->outcome == replay->outcome && back->seed == replay->seed && back->mode == replay->mode
                   && back->generator == replay->generator && back->day == replay->day && back->raced == replay->raced
                   && back->rain == replay->rain,
        "%s does not read back the same", fuzz::quoted(bytes).c_str());
    FUZZ_CHECK(back->encode() == again, "%s writes back differently twice", fuzz::quoted(bytes).c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    check(withRightSum(bytes));
    return 0;
}
