#include "files/TextScanner.hpp"

#include <charconv>
#include <climits>
#include <algorithm>
#include <fstream>
#include <limits>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

TextScanner::TextScanner(std::string text) : text(std::move(text)) {}

TextScanner::~TextScanner() = default;

std::string TextScanner::readFile(const std::string& path, std::size_t maxBytes)
{
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file)
        return {};
    std::string content(maxBytes, '\0');
    file.read(content.data(), static_cast<std::streamsize>(maxBytes));
    content.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return content;
}

bool TextScanner::skipWhitespace()
{
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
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
        if (magnitude > (ULLONG_MAX - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    pos = at;
    return true;
}

TextScanner::Read TextScanner::readInt(int& value)
{
    if (halted)
        return Read::End;
    if (!skipWhitespace())
        return finish(Read::End);
    bool negative = false;
    bool overflow = false;
    unsigned long long magnitude = 0;
    if (!scanInteger(negative, magnitude, overflow)) {
        value = 0;
        return finish(Read::NotANumber);
    }
    const unsigned long long limit = negative ? 2147483648ULL : 2147483647ULL;
    if (overflow || magnitude > limit) {
        value = negative ? INT_MIN : INT_MAX;
        return finish(Read::OutOfRange);
    }
    value = negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
    return Read::Ok;
}

TextScanner::Read TextScanner::readUnsigned(unsigned& value)
{
    if (halted)
        return Read::End;
    if (!skipWhitespace())
        return finish(Read::End);
    bool negative = false;
    bool overflow = false;
    unsigned long long magnitude = 0;
    if (!scanInteger(negative, magnitude, overflow)) {
        value = 0;
        return finish(Read::NotANumber);
    }
    if (overflow || magnitude > UINT_MAX) {
        value = UINT_MAX;
        return finish(Read::OutOfRange);
    }
    // A minus sign wraps around, as an unsigned stream extraction does: -3 reads as 2^32 - 3.
    const unsigned low = static_cast<unsigned>(magnitude);
    value = negative ? 0u - low : low;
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

    // Parsed in double first so that values beyond float's range can be told apart.
    double parsed = 0.0;
    const char* first = text.data() + mantissaStart;
    const char* last = text.data() + at;
    const auto result = std::from_chars(first, last, parsed);
    float magnitude = 0.f;
    bool overflow = false;
    if (result.ec == std::errc::result_out_of_range) {
        const std::string number(first, last);
        const auto e = number.find_first_of("eE");
        overflow = e == std::string::npos || number[e + 1] != '-';
    } else if (parsed > static_cast<double>(std::numeric_limits<float>::max())) {
        overflow = true;
    } else {
        magnitude = static_cast<float>(parsed);
    }
    if (overflow) {
        value = negative ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
        return finish(Read::OutOfRange);
    }
    value = negative ? -magnitude : magnitude;
    return Read::Ok;
}
