#pragma once

// A second, deliberately plain reader of our data files for the fuzz targets
// to compare against: the same token rules as TextScanner, but every number is
// converted by the C library (strtoll_l, strtoull_l, strtof_l) in the "C"
// locale, which rounds correctly and knows its own limits. Whatever the game's
// reader gives for a text, this one must give too.

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace fuzz {

// Stops the run with a message that libFuzzer reports as a crash, together
// with the input that led to it.
#define FUZZ_CHECK(condition, ...)                                                                                     \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "check failed at %s:%d: %s\n  ", __FILE__, __LINE__, #condition);                     \
            std::fprintf(stderr, __VA_ARGS__);                                                                         \
            std::fprintf(stderr, "\n");                                                                                \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

// Floats are compared bit for bit: -0 and 0 differ, as do neighbours.
inline bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class ReferenceReader
{
public:
    explicit ReferenceReader(std::string text) : text(std::move(text)) {}

    // Each returns true when a value was read; false stops the reader for good.
    bool skipToken()
    {
        if (!start())
            return false;
        while (pos < text.size() && !space(text[pos]))
            ++pos;
        return true;
    }

    bool readInt(int& value)
    {
        std::string token;
        if (!start())
            return false;
        if (!integerToken(token))
            return fail(value, 0);
        errno = 0;
        const long long parsed = strtoll_l(token.c_str(), nullptr, 10, cLocale());
        if (errno == ERANGE || parsed > INT_MAX || parsed < INT_MIN)
            return fail(value, token[0] == '-' ? INT_MIN : INT_MAX);
        value = static_cast<int>(parsed);
        return true;
    }

    // As a stream extracts an unsigned: the magnitude must fit, a minus sign
    // then wraps it around.
    bool readUnsigned(unsigned& value)
    {
        std::string token;
        if (!start())
            return false;
        if (!integerToken(token))
            return fail(value, 0u);
        const bool negative = token[0] == '-';
        const std::size_t digits = token.find_first_of("0123456789");
        errno = 0;
        const unsigned long long magnitude = strtoull_l(token.c_str() + digits, nullptr, 10, cLocale());
        if (errno == ERANGE || magnitude > UINT_MAX)
            return fail(value, UINT_MAX);
        value = negative ? 0u - static_cast<unsigned>(magnitude) : static_cast<unsigned>(magnitude);
        return true;
    }

    // A float is [sign] digits [. digits] (a digit somewhere) [e [sign] digits];
    // the exponent counts only when a digit follows. The nearest float it is;
    // beyond the largest float it is out of range and saturates.
    bool readFloat(float& value)
    {
        if (!start())
            return false;
        std::size_t at = pos;
        if (text[at] == '+' || text[at] == '-')
            ++at;
        std::size_t digits = 0;
        for (; at < text.size() && digit(text[at]); ++at)
            ++digits;
        if (at < text.size() && text[at] == '.')
            for (++at; at < text.size() && digit(text[at]); ++at)
                ++digits;
        if (digits == 0)
            return fail(value, 0.f);
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            std::size_t exponent = at + 1;
            if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
                ++exponent;
            if (exponent < text.size() && digit(text[exponent])) {
                while (exponent < text.size() && digit(text[exponent]))
                    ++exponent;
                at = exponent;
            }
        }
        const std::string token = text.substr(pos, at - pos);
        pos = at;
        char* end = nullptr;
        const float parsed = strtof_l(token.c_str(), &end, cLocale());
        FUZZ_CHECK(end == token.c_str() + token.size(), "the C library reads \"%s\" differently", token.c_str());
        if (std::isinf(parsed))
            return fail(value, parsed < 0 ? -FLT_MAX : FLT_MAX);
        value = parsed;
        return true;
    }

private:
    static locale_t cLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return c;
    }
    static bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // Skips the blanks before a read; false (and stopped) at the end or once stopped.
    bool start()
    {
        if (halted)
            return false;
        while (pos < text.size() && space(text[pos]))
            ++pos;
        if (pos == text.size())
            halted = true;
        return !halted;
    }

    bool integerToken(std::string& token)
    {
        std::size_t at = pos;
        if (text[at] == '+' || text[at] == '-')
            ++at;
        if (at == text.size() || !digit(text[at]))
            return false;
        while (at < text.size() && digit(text[at]))
            ++at;
        token = text.substr(pos, at - pos);
        pos = at;
        return true;
    }

    template <class T>
    bool fail(T& value, T given)
    {
        value = given;
        halted = true;
        return false;
    }

    std::string text;
    std::size_t pos = 0;
    bool halted = false;
};

// The input as a C string literal would show it, cut short if long.
inline std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < 400; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + static_cast<char>(c);
        else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    if (text.size() > 400)
        out += "...";
    return out + "\"";
}

} // namespace fuzz
