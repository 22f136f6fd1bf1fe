/*
 * Turns a recorded game into a compact stream of bits and back again. Replay::encode writes the
 * sections through a BitWriter, and Replay::decode reads them in the same order through a
 * BitReader, so a changed width, order or code has to change on both sides and needs a new format
 * version. The Rice codes store no parameters: an Adaptive on each side learns from the values
 * already coded, and both must see the same values in the same order. A read that goes wrong sets
 * the reader's failed flag, which stays set, so decode can read several fields before it tests it.
 * The check sum is added last and tested before the stream is read.
 */
#include "files/Replay.hpp"

#include "system/Platform.hpp"
#include "system/WholeFile.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr char magic[] = "DRZR";
constexpr std::size_t magicLength = 4;
constexpr std::size_t headerBytes = magicLength + 1;
constexpr std::size_t checkBytes = 4;
constexpr std::size_t longestVersion = 64;

std::uint32_t bitsOf(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits)
{
    float value = 0.f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint64_t zigzag(std::int64_t value)
{
    // Small values of either sign become small codes: 0, -1, 1, -2 go to 0, 1, 2, 3. Adding one
    // before the negation keeps the lowest 64-bit value from overflowing.
    return value < 0 ? (static_cast<std::uint64_t>(-(value + 1)) << 1) | 1u : static_cast<std::uint64_t>(value) << 1;
}

std::int64_t unzigzag(std::uint64_t value)
{
    // An odd code is a negative value: 3 gives -1 - 1 = -2.
    return (value & 1u) ? -static_cast<std::int64_t>(value >> 1) - 1 : static_cast<std::int64_t>(value >> 1);
}

// The microseconds a clock read as these seconds, when they are exactly what
// the clock gives for them (sf::Time::asSeconds of whole microseconds).
std::optional<std::int64_t> clockMicroseconds(float seconds)
{
    // Written as a negation so that NaN is turned away too, along with negative times and anything
    // above an hour.
    if (!(seconds >= 0.f) || seconds > 3600.f)
        return std::nullopt;
    const auto micro = static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1000000.0));
    // Only a time that comes back bit for bit may be kept as microseconds. Negative zero passes
    // the range test above but would come back as plain zero, so it fails here and is stored as a
    // raw float.
    if (bitsOf(static_cast<float>(static_cast<double>(micro) / 1000000.0)) != bitsOf(seconds))
        return std::nullopt;
    return micro;
}

float secondsOf(std::int64_t micro)
{
    // Must stay the same arithmetic as the test in clockMicroseconds, or decoded seconds would no
    // longer match the recorded ones bit for bit.
    return static_cast<float>(static_cast<double>(micro) / 1000000.0);
}

// A frame's microseconds are coded against a running mean of those before.
constexpr std::int64_t firstExpected = 16667;

std::int64_t nextExpected(std::int64_t expected, std::int64_t micro)
{
    // Moves an eighth of the way: 16667 followed by 20667 gives 17167. Whole numbers keep writer
    // and reader in step, and a difference below 8 leaves the mean where it was.
    return expected + (micro - expected) / 8;
}

// Whether the bucket's swing steps in frame i, as it does every other frame
// at 60 frames a second: when it did not in the frame before.
bool swingExpected(const std::vector<Replay::Frame>& frames, std::size_t i)
{
    // Looks at what the frame before really did, not at what was expected of it, so the frames
    // before i must already be filled in.
    return i == 0 ? false : !frames[i - 1].wobble;
}

// A Rice code whose parameter follows the mean of the values it has coded.
class Adaptive
{
public:
    // Finds the smallest k for which count times 2^k reaches total, which is about the logarithm
    // of the mean. At the start, with count 1 and total 8, k is 3.
    unsigned parameter() const
    {
        unsigned k = 0;
        while (k < 40 && (count << k) < total)
            ++k;
        return k;
    }
    void saw(std::uint64_t value)
    {
        // The cap keeps one huge value from swelling the sum without bound.
        total += value > (1u << 30) ? (1u << 30) : value;
        // Halving both at 32 keeps the mean but lets older values fade, so the parameter follows a
        // change of pace.
        if (++count == 32) {
            count /= 2;
            total /= 2;
        }
    }

private:
    // Starts as if one value of 8 had been seen, so the first value already has a parameter. Other
    // starting numbers would make existing files unreadable.
    std::uint64_t count = 1;
    std::uint64_t total = 8;
};

// Appends bits to a string, filling each byte from its lowest bit. It keeps writing into the
// string's last byte, so nothing else may append to the string until the writer is done.
class BitWriter
{
public:
    explicit BitWriter(std::string& out) : out(out) {}
    void bits(std::uint64_t value, unsigned length)
    {
        for (unsigned i = 0; i < length; ++i) {
            // A byte is added only when a bit needs it, so a stream that ends on a byte boundary
            // has no empty byte after it.
            if (used == 0)
                out.push_back('\0');
            if ((value >> i) & 1u)
                out.back() = static_cast<char>(static_cast<unsigned char>(out.back()) | (1u << used));
            used = (used + 1) % 8;
        }
    }
    void flag(bool on) { bits(on ? 1u : 0u, 1); }
    // Elias gamma: value >= 1.
    void gamma(std::uint64_t value)
    {
        unsigned length = 0;
        while ((value >> (length + 1)) != 0)
            ++length;
        // As many zeros as there are bits after the leading one, then the value from its highest
        // bit down: 5 is 00 and then 101. The leading one also ends the run of zeros.
        bits(0, length);
        for (unsigned i = length + 1; i-- > 0;)
            bits((value >> i) & 1u, 1);
    }
    // Gamma has no code for 0, so everything is moved up by one, and a count of 0 takes a single
    // bit.
    void count(std::uint64_t value) { gamma(value + 1); }
    void signedCount(std::int64_t value) { count(zigzag(value)); }
    // With k = 3, the value 21 has quotient 2 and is written as 1, 1, 0 and then its low three
    // bits, 5. The code learns the value only after it is written, because the reader can't know
    // it earlier.
    void rice(std::uint64_t value, Adaptive& code)
    {
        const unsigned k = code.parameter();
        // The quotient in unary, but never longer than 32 ones: a larger one
        // goes as a gamma code after them.
        const std::uint64_t quotient = value >> k;
        if (quotient < 32) {
            for (std::uint64_t i = 0; i < quotient; ++i)
                bits(1, 1);
            bits(0, 1);
        } else {
            // No zero follows the 32 ones, since the reader stops by itself at the 32nd. A
            // quotient of 40 goes on as a count of 8.
            bits(0xffffffffu, 32);
            count(quotient - 32);
        }
        // Writes only the low k bits; the quotient already holds the rest.
        bits(value, k);
        code.saw(value);
    }

private:
    std::string& out;
    unsigned used = 0;
};

class BitReader
{
public:
    // The range is given in bytes, end excluded, but kept in bits.
    BitReader(const std::string& in, std::size_t from, std::size_t to) : in(in), at(from * 8), end(to * 8) {}
    bool failed = false;
    std::size_t left() const { return at < end ? end - at : 0; }
    std::uint64_t bits(unsigned length)
    {
        std::uint64_t value = 0;
        for (unsigned i = 0; i < length; ++i) {
            // Past the end the reader gives zeros and sets failed, which nothing clears, so
            // callers may test it after a whole group of reads.
            if (at >= end) {
                failed = true;
                return 0;
            }
            const unsigned bit = (static_cast<unsigned char>(in[at / 8]) >> (at % 8)) & 1u;
            value |= static_cast<std::uint64_t>(bit) << i;
            ++at;
        }
        return value;
    }
    bool flag() { return bits(1) != 0; }
    std::uint64_t gamma()
    {
        unsigned length = 0;
        // The limit of 62 zeros keeps the value within 63 bits. A failure gives 1, which count()
        // turns into 0.
        while (!failed && bits(1) == 0)
            if (++length > 62) {
                failed = true;
                return 1;
            }
        std::uint64_t value = 1;
        for (unsigned i = 0; i < length; ++i)
            value = (value << 1) | bits(1);
        return failed ? 1 : value;
    }
    std::uint64_t count() { return gamma() - 1; }
    std::int64_t signedCount() { return unzigzag(count()); }
    // A count that must not exceed `most`; beyond it the stream is damaged.
    std::uint64_t countUpTo(std::uint64_t most)
    {
        const std::uint64_t value = count();
        if (value > most)
            failed = true;
        // Gives 0 after any failure, including an earlier one, so a size or a step taken from it
        // stays small even before the caller tests failed.
        return failed ? 0 : value;
    }
    // Both limits have to fit an int, because the value is cast to one once it has passed them.
    int number(std::int64_t least, std::int64_t most)
    {
        const std::int64_t value = signedCount();
        if (value < least || value > most)
            failed = true;
        return failed ? 0 : static_cast<int>(value);
    }
    std::uint64_t rice(Adaptive& code)
    {
        const unsigned k = code.parameter();
        std::uint64_t quotient = 0;
        // Mirrors BitWriter::rice: a zero ends the quotient, or the 32nd one does, and then the
        // rest follows as a count.
        while (!failed && bits(1) == 1)
            if (++quotient == 32) {
                quotient += countUpTo(std::uint64_t{1} << 40);
                break;
            }
        const std::uint64_t value = (quotient << k) | bits(k);
        // A damaged value is kept out of the running mean.
        if (!failed)
            code.saw(value);
        return failed ? 0 : value;
    }

private:
    const std::string& in;
    std::size_t at;
    std::size_t end;
};

// Where a pointer's coordinates may lie: the scene, and a little around it.
constexpr int farthestPointer = 1 << 20;

// The pointer's moves, the most frequent input by far, take one bit and its
// steps across and down, each in a code of its own; any other input one bit
// and four.
struct PointerCode {
    // Starts at (0, 0), so the first move is coded as its full position. Each stream needs a fresh
    // PointerCode on both sides.
    Replay::Event last;
    Adaptive across;
    Adaptive down;
};

void writeEvent(BitWriter& out, const Replay::Event& event, PointerCode& pointer)
{
    const bool moved = event.input == Replay::Input::PointerMoved;
    out.flag(moved);
    if (!moved) {
        // The number of the enum value goes into the file, so reordering Input would change what
        // existing files mean. Four bits leave room for 16 kinds. The x and y of these inputs are
        // not written and come back as 0.
        out.bits(static_cast<unsigned>(event.input), 4);
        return;
    }
    // Steps are measured from the last pointer move, even with other inputs in between: from 100
    // to 97 is -3, coded as 5.
    out.rice(zigzag(event.x - pointer.last.x), pointer.across);
    out.rice(zigzag(event.y - pointer.last.y), pointer.down);
    pointer.last = event;
}

bool readEvent(BitReader& in, Replay::Event& event, PointerCode& pointer)
{
    if (!in.flag()) {
        const auto kind = in.bits(4);
        // Refuses numbers that name no input, and a pointer move in the long form, which
        // writeEvent does not produce.
        if (kind >= static_cast<unsigned>(Replay::inputKinds)
            || kind == static_cast<unsigned>(Replay::Input::PointerMoved))
            return false;
        event = {static_cast<Replay::Input>(kind), 0, 0};
        return !in.failed;
    }
    event = {Replay::Input::PointerMoved, 0, 0};
    Replay::Event& lastPointer = pointer.last;
    // The sum is taken in 64 bits and tested against the limits before it is cut to an int.
    const std::int64_t x = lastPointer.x + unzigzag(in.rice(pointer.across));
    const std::int64_t y = lastPointer.y + unzigzag(in.rice(pointer.down));
    if (in.failed || std::abs(x) > farthestPointer || std::abs(y) > farthestPointer)
        return false;
    event.x = static_cast<int>(x);
    event.y = static_cast<int>(y);
    lastPointer = event;
    return true;
}

void writeFloat(BitWriter& out, float value)
{
    // The raw bits are kept, so every float comes back exactly, negative zero and NaN included.
    out.bits(bitsOf(value), 32);
}

float readFloat(BitReader& in)
{
    return floatOf(static_cast<std::uint32_t>(in.bits(32)));
}

} // namespace

std::uint32_t Replay::checkSum(const std::string& bytes, std::size_t length)
{
    // FNV-1a over the bytes.
    std::uint32_t sum = 2166136261u;
    for (std::size_t i = 0; i < length; ++i) {
        // Without the cast, a char above 127 could be sign-extended and change the upper bits of
        // the sum.
        sum ^= static_cast<unsigned char>(bytes[i]);
        sum *= 16777619u;
    }
    return sum;
}

bool Replay::Event::operator==(const Event& other) const
{
    return input == other.input && x == other.x && y == other.y;
}

bool Replay::Drop::operator==(const Drop& other) const
{
    return bonus == other.bonus && dung == other.dung && lane == other.lane;
}

bool Replay::Frame::operator==(const Frame& other) const
{
    // Floats are compared by their bits, since a game played again must match exactly: 0 and -0
    // differ, and a NaN equals itself. encode keeps bucketX only at checkpoints, so a value set on
    // any other frame does not survive a round trip.
    return events == other.events && bitsOf(seconds) == bitsOf(other.seconds) && wobble == other.wobble
           && catches == other.catches && misses == other.misses && bitsOf(bucketX) == bitsOf(other.bucketX);
}

bool Replay::Outcome::operator==(const Outcome& other) const
{
    // playTime is compared by its bits, as in Frame.
    return score == other.score && lives == other.lives && bitsOf(playTime) == bitsOf(other.playTime)
           && catches == other.catches && misses == other.misses;
}

Replay::~Replay() = default;

std::string Replay::encode() const
{
    std::string bytes(magic, magicLength);
    bytes.push_back(static_cast<char>(formatVersion));
    BitWriter out(bytes);

    // Cut to the length decode accepts; a longer one would make the whole file unreadable.
    const std::string version = gameVersion.substr(0, longestVersion);
    out.count(version.size());
    for (const char c : version)
        out.bits(static_cast<unsigned char>(c), 8);
    // decode accepts only modes 1 to 3, speeds 50 to 100 and a generator other than 0; other
    // values would be written here but refused on reading.
    out.count(static_cast<std::uint64_t>(mode));
    writeFloat(out, tuning.minSpawnInterval);
    writeFloat(out, tuning.spawnInterval);
    out.signedCount(tuning.dungChance);
    out.signedCount(tuning.speedSpread);
    writeFloat(out, tuning.startSpeedY);
    writeFloat(out, tuning.growth);
    out.signedCount(tuning.growthDivisor);
    out.flag(tuning.soundEnabled);
    out.flag(mouseSteers);
    out.count(static_cast<std::uint64_t>(speed));
    out.bits(static_cast<unsigned>(generator), 2);
    out.bits(seed, 32);
    out.signedCount(when);
    out.signedCount(day);
    out.flag(raced);

    // The frames' seconds, against a running mean of them.
    out.count(frames.size());
    Adaptive secondsCode;
    std::int64_t expected = firstExpected;
    for (const Frame& frame : frames) {
        if (const std::optional<std::int64_t> micro = clockMicroseconds(frame.seconds)) {
            // The added 1 keeps code 0 free for the raw form below. With 16667 expected, 16700 is
            // 33 more, which zigzag makes 66 and the code 67.
            out.rice(zigzag(*micro - expected) + 1, secondsCode);
            expected = nextExpected(expected, *micro);
        } else {
            // A time that is not whole microseconds goes as code 0 and its 32 bits. The running
            // mean stays as it was, and decode leaves it alone as well.
            out.rice(0, secondsCode);
            writeFloat(out, frame.seconds);
        }
    }
    // The bucket's swing steps every other frame at 60 a second: kept are
    // the frames where it does not, as the number of frames between them.
    std::vector<std::size_t> surprises;
    // With swings off, on, off, off, on, only frame 3 is a surprise: frame 2 was off, so on was
    // expected. Frame 4 fits again.
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].wobble != swingExpected(frames, i))
            surprises.push_back(i);
    out.count(surprises.size());
    std::size_t lastSurprise = 0;
    for (const std::size_t at : surprises) {
        out.count(at - lastSurprise);
        lastSurprise = at;
    }

    // The inputs, each with the number of frames since the one before.
    std::size_t inputs = lastEvents.size();
    for (const Frame& frame : frames)
        inputs += frame.events.size();
    out.count(inputs);
    PointerCode pointer;
    std::size_t lastFrame = 0;
    // Runs one step past the last frame: the index frames.size() stands for lastEvents. A further
    // input in the same frame has a distance of 0.
    for (std::size_t i = 0; i <= frames.size(); ++i)
        for (const Event& event : i < frames.size() ? frames[i].events : lastEvents) {
            out.count(i - lastFrame);
            lastFrame = i;
            writeEvent(out, event, pointer);
        }

    // What the frames counted.
    std::size_t counting = 0;
    for (const Frame& frame : frames)
        counting += frame.catches > 0 || frame.misses > 0;
    out.count(counting);
    // Distances start again from frame 0, as this section is independent of the inputs. Frames
    // that counted nothing are left out and keep their zeros when read.
    lastFrame = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].catches > 0 || frames[i].misses > 0) {
            out.count(i - lastFrame);
            lastFrame = i;
            out.count(static_cast<std::uint64_t>(frames[i].catches));
            out.count(static_cast<std::uint64_t>(frames[i].misses));
        }
    // No number of checkpoints is stored, because it follows from the number of frames: with 130
    // frames these are 0, 64 and 128.
    for (std::size_t i = 0; i < frames.size(); i += checkpointEvery)
        writeFloat(out, frames[i].bucketX);

    out.count(rain.size());
    for (const Drop& drop : rain) {
        out.count(static_cast<std::uint64_t>(drop.bonus));
        out.flag(drop.dung);
        out.bits(static_cast<unsigned>(drop.lane), 2);
    }

    out.signedCount(outcome.score);
    out.signedCount(outcome.lives);
    writeFloat(out, outcome.playTime);
    out.count(static_cast<std::uint64_t>(outcome.catches));
    out.count(static_cast<std::uint64_t>(outcome.misses));

    // Taken once the stream is complete, so it covers the magic and the version too. The four
    // bytes follow lowest first, and the writer must not be used after them.
    const std::uint32_t sum = checkSum(bytes, bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((sum >> (8 * i)) & 0xffu));
    return bytes;
}

std::optional<Replay> Replay::decode(const std::string& bytes, std::string& problem)
{
    // The smallest size is 4 + 1 + 4 = 9 bytes. Testing it first lets the version byte be read and
    // the check sum's length be subtracted below.
    if (bytes.size() < headerBytes + checkBytes || bytes.compare(0, magicLength, magic) != 0) {
        problem = "not a Drizzlet replay";
        return std::nullopt;
    }
    const int version = static_cast<unsigned char>(bytes[magicLength]);
    if (version < oldestVersion || version > formatVersion) {
        problem = "a replay of format " + std::to_string(version) + ", but this game reads formats "
                  + std::to_string(oldestVersion) + " to " + std::to_string(formatVersion);
        return std::nullopt;
    }
    const std::size_t body = bytes.size() - checkBytes;
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < checkBytes; ++i)
        stored |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[body + i])) << (8 * i);
    // A matching sum shows that the bytes are unchanged, not that every field is in range, so the
    // limits below are still needed.
    if (stored != checkSum(bytes, body)) {
        problem = "the replay is damaged (its check sum does not match)";
        return std::nullopt;
    }

    const auto damaged = [&problem](const char* where) {
        problem = std::string("the replay is damaged (") + where + ")";
        return std::nullopt;
    };
    BitReader in(bytes, headerBytes, body);
    Replay replay;
    // A length that is too large comes back as 0, so the loop is skipped and the failure is
    // reported with the rest of the header.
    const std::size_t versionLength = in.countUpTo(longestVersion);
    for (std::size_t i = 0; i < versionLength; ++i)
        replay.gameVersion.push_back(static_cast<char>(in.bits(8)));
    replay.mode = static_cast<int>(in.countUpTo(3));
    replay.tuning.minSpawnInterval = readFloat(in);
    replay.tuning.spawnInterval = readFloat(in);
    replay.tuning.dungChance = in.number(INT32_MIN, INT32_MAX);
    replay.tuning.speedSpread = in.number(1, INT32_MAX);
    replay.tuning.startSpeedY = readFloat(in);
    replay.tuning.growth = readFloat(in);
    replay.tuning.growthDivisor = in.number(1, INT32_MAX);
    replay.tuning.soundEnabled = in.flag();
    replay.mouseSteers = in.flag();
    // Format 1 has no such field. Reading it anyway would shift every later bit, so the default of
    // 100 stays.
    if (version >= 2)
        replay.speed = static_cast<int>(in.countUpTo(100));
    // Kept as a plain number until the test below has passed, and only then made a Kind.
    const auto generator = in.bits(2);
    replay.seed = static_cast<std::uint32_t>(in.bits(32));
    replay.when = in.signedCount();
    if (version >= 3) {
        replay.day = in.signedCount();
        replay.raced = in.flag();
    }
    // One test for the whole header. The upper limits were checked while reading; the lower ones
    // are checked here, and generator 3 is accepted only from format 3 on.
    if (in.failed || replay.mode < 1 || replay.speed < 50 || generator == 0 || (version < 3 && generator == 3)
        || replay.day < noDay)
        return damaged("header");
    replay.generator = static_cast<RuntimeRand::Kind>(generator);

    // Every frame takes at least a bit.
    const std::size_t frames = in.countUpTo(in.left());
    replay.frames.resize(frames);
    Adaptive secondsCode;
    std::int64_t expected = firstExpected;
    for (Frame& frame : replay.frames) {
        const std::uint64_t coded = in.rice(secondsCode);
        if (coded == 0) {
            frame.seconds = readFloat(in);
        } else {
            const std::int64_t micro = expected + unzigzag(coded - 1);
            // The same hour that clockMicroseconds allows when writing.
            if (micro < 0 || micro > 3600000000)
                return damaged("frame seconds");
            frame.seconds = secondsOf(micro);
            expected = nextExpected(expected, micro);
        }
        if (in.failed)
            return damaged("frames");
    }
    const std::size_t surprises = in.countUpTo(frames);
    std::vector<bool> surprising(frames, false);
    std::size_t surprise = 0;
    for (std::size_t i = 0; i < surprises; ++i) {
        // surprise stays at or below frames - 1, so the subtraction can't wrap. With no frames the
        // count above is 0 and the loop does not run.
        surprise += in.countUpTo(frames - 1 - surprise);
        if (in.failed)
            return damaged("swings");
        surprising[surprise] = true;
    }
    // Has to go from the first frame on, since each expectation reads the swing just set for the
    // frame before.
    for (std::size_t i = 0; i < frames; ++i)
        replay.frames[i].wobble = swingExpected(replay.frames, i) != surprising[i];

    // Every input takes at least three bits.
    const std::size_t inputs = in.countUpTo(in.left() / 3);
    PointerCode pointer;
    std::size_t at = 0;
    for (std::size_t i = 0; i < inputs; ++i) {
        // May reach frames itself, one past the last index, which sends the input to lastEvents.
        at += in.countUpTo(frames - at);
        Event event;
        if (in.failed || !readEvent(in, event, pointer))
            return damaged("inputs");
        (at < frames ? replay.frames[at].events : replay.lastEvents).push_back(event);
    }

    const std::size_t counting = in.countUpTo(frames);
    at = 0;
    for (std::size_t i = 0; i < counting; ++i) {
        // Stops at the last frame, unlike the inputs, because only a stepped frame can count
        // anything.
        at += in.countUpTo(frames - 1 - at);
        if (in.failed)
            return damaged("counts");
        replay.frames[at].catches = static_cast<int>(in.countUpTo(1000));
        replay.frames[at].misses = static_cast<int>(in.countUpTo(1000));
    }
    for (std::size_t i = 0; i < frames; i += checkpointEvery)
        replay.frames[i].bucketX = readFloat(in);

    if (version >= 3) {
        // Every drop takes at least four bits.
        replay.rain.resize(in.countUpTo(in.left() / 4));
        for (Drop& drop : replay.rain) {
            drop.bonus = static_cast<int>(in.countUpTo(INT32_MAX));
            drop.dung = in.flag();
            drop.lane = static_cast<int>(in.bits(2));
            // Two bits can also hold 3, which is no drip point.
            if (in.failed || drop.lane > 2)
                return damaged("rain");
        }
    }

    replay.outcome.score = in.number(INT32_MIN, INT32_MAX);
    replay.outcome.lives = in.number(-32768, 32767);
    replay.outcome.playTime = readFloat(in);
    replay.outcome.catches = static_cast<int>(in.countUpTo(INT32_MAX));
    replay.outcome.misses = static_cast<int>(in.countUpTo(INT32_MAX));
    // Also catches a stream that ran out in the last counts or the checkpoints, which have no test
    // of their own.
    if (in.failed)
        return damaged("result");
    return replay;
}

bool Replay::write(const std::string& path) const
{
    return save(path, encode());
}

bool Replay::save(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no folder to make. The error is not looked at: if the folder could not
    // be made, the result of the write below is what the caller gets.
    if (!folder.empty())
        std::filesystem::create_directories(
            Platform::fileSystemPath(Platform::playerPath(folder.generic_string())), error);
    return WholeFile::write(path, bytes);
}

std::optional<Replay> Replay::read(const std::string& path, std::string& problem)
{
    const std::string bytes = WholeFile::read(path, maxBytes);
    // An empty string stands for every way the read can fail, and an empty file is reported the
    // same way.
    if (bytes.empty()) {
        problem = "cannot read the replay (missing, unreadable or too large)";
        return std::nullopt;
    }
    return decode(bytes, problem);
}
