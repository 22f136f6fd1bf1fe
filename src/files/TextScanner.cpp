#include "files/TextScanner.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <limits>

namespace {

// std::isspace would follow the current C locale; this set is fixed.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The power of ten of a decimal number's first significant digit: 2 for 123.4,
// -3 for 0.00123, 4 for 1.5e4. A huge exponent counts as 10^15, which is as
// far as any float goes and then some.
long long decimalOrder(const char* first, const char* last)
{
    // readFloat needs only the sign of the result, to tell too large from too small. In 0.00123 no
    // digit counts before the point, so order starts at -1 and the two zeros after it bring it to
    // -3.
    long long order = 0;
    const char* at = first;
    for (; at != last && *at == '0'; ++at) {}
    for (; at != last && isDigit(*at); ++at)
        ++order;
    if (order == 0) {
        // No significant digit before the point: count the zeros after it.
        order = -1;
        if (at != last && *at == '.')
            for (++at; at != last && *at == '0'; ++at)
                --order;
    } else {
        --order;
    }
    for (; at != last && *at != 'e' && *at != 'E'; ++at) {}
    if (at == last)
        return order;
    ++at;
    const bool negative = at != last && *at == '-';
    if (at != last && (*at == '+' || *at == '-'))
        ++at;
    long long exponent = 0;
    // The cap keeps a long run of exponent digits from overflowing: 10^15 times ten plus nine
    // still fits a long long.
    for (; at != last && isDigit(*at); ++at)
        exponent = std::min(exponent * 10 + (*at - '0'), 1000000000000000LL);
    return negative ? order - exponent : order + exponent;
}

} // namespace

TextScanner::TextScanner(std::string text) : text(std::move(text)) {}

TextScanner::~TextScanner() = default;

bool TextScanner::skipWhitespace()
{
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
    // True promises that text[pos] exists, which readFloat relies on when it looks for a sign.
    return pos < text.size();
}

TextScanner::Read TextScanner::finish(Read result)
{
    if (result != Read::Ok)
        halted = true;
    return result;
}

TextScanner::Read TextScanner::skipToken()
{
    if (halted)
        return Read::End;
    if (!skipWhitespace())
        return finish(Read::End);
    while (pos < text.size() && !isSpace(text[pos]))
        ++pos;
    return Read::Ok;
}

// Works on a copy of the position, so a lone "-" consumes nothing. `magnitude` and `overflow` are
// set only when a digit was found, and `overflow` must be tested before `magnitude` is used.
bool TextScanner::scanInteger(bool& negative, unsigned long long& magnitude, bool& overflow)
{
    std::size_t at = pos;
    negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    if (at >= text.size() || !isDigit(text[at]))
        return false;
    magnitude = 0;
    overflow = false;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        const unsigned digit = static_cast<unsigned>(text[at] - '0');
        // Tested before multiplying, as the product itself could wrap. At 1844674407370955161 a
        // further 5 still fits, giving 2^64 - 1, but a 6 sets the flag. The loop goes on, so the
        // whole run of digits is consumed.
        if (magnitude > (ULLONG_MAX - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    pos = at;
    return true;
}

TextScanner::Integer TextScanner::nextInteger()
{
    Integer next;
    if (halted)
        next.read = Read::End;
    else if (!skipWhitespace())
        next.read = finish(Read::End);
    else if (!scanInteger(next.negative, next.magnitude, next.overflow))
        next.read = finish(Read::NotANumber);
    return next;
}

TextScanner::Read TextScanner::readInt(int& value)
{
    const Integer next = nextInteger();
    if (next.read != Read::Ok) {
        value = next.read == Read::NotANumber ? 0 : value;
        return next.read;
    }
    const unsigned long long limit = next.negative ? 2147483648ULL : 2147483647ULL;
    if (next.overflow || next.magnitude > limit) {
        value = next.negative ? INT_MIN : INT_MAX;
        return finish(Read::OutOfRange);
    }
    value =
        next.negative ? static_cast<int>(-static_cast<long long>(next.magnitude)) : static_cast<int>(next.magnitude);
    return Read::Ok;
}

TextScanner::Read TextScanner::readUnsigned(unsigned& value)
{
    const Integer next = nextInteger();
    if (next.read != Read::Ok) {
        value = next.read == Read::NotANumber ? 0 : value;
        return next.read;
    }
    if (next.overflow || next.magnitude > UINT_MAX) {
        value = UINT_MAX;
        return finish(Read::OutOfRange);
    }
    // A minus sign wraps around, as an unsigned stream extraction does: -3 reads as 2^32 - 3.
    const unsigned low = static_cast<unsigned>(next.magnitude);
    value = next.negative ? 0u - low : low;
    return Read::Ok;
}

TextScanner::Read TextScanner::readFloat(float& value)
{
    if (halted)
        return Read::End;
    if (!skipWhitespace())
        return finish(Read::End);

    std::size_t at = pos;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-')
        negative = text[at++] == '-';
    const std::size_t mantissaStart = at;
    // Digits on both sides of the point count together, so "5." and ".5" are numbers and "." is
    // not.
    std::size_t digits = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        ++digits;
    if (at < text.size() && text[at] == '.')
        for (++at; at < text.size() && isDigit(text[at]); ++at)
            ++digits;
    if (digits == 0) {
        value = 0.f;
        return finish(Read::NotANumber);
    }
    // An exponent counts only when a digit follows the 'e' (and its sign).
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        // Looks ahead without moving `at`: "2e+x" reads as 2 and leaves "e+x" for the next read.
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (exponent < text.size() && isDigit(text[exponent])) {
            while (exponent < text.size() && isDigit(text[exponent]))
                ++exponent;
            at = exponent;
        }
    }
    pos = at;

    // The nearest float, so the largest float written out reads back as itself.
    // Out of range is too large or too small for a float, which only the
    // number's order of magnitude tells (0.000...1 needs no exponent to be
    // tiny); a tiny one reads as 0.
    const char* first = text.data() + mantissaStart;
    const char* last = text.data() + at;
    float magnitude = 0.f;
    bool overflow = false;
    // The range starts after the sign, as from_chars takes no leading '+'.
    if (std::from_chars(first, last, magnitude).ec == std::errc::result_out_of_range) {
        // 1e50 has order 50 and becomes the largest float with OutOfRange; 1e-50 has order -50 and
        // becomes 0 with Ok, so reading goes on.
        overflow = decimalOrder(first, last) >= 0;
        magnitude = 0.f;
    }
    if (overflow) {
        value = negative ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
        return finish(Read::OutOfRange);
    }
    value = negative ? -magnitude : magnitude;
    return Read::Ok;
}
