#pragma once

#include <string>

// Reads whitespace-separated tokens and decimal numbers from a text the way a
// C++ stream in the "C" locale would, whatever locale the process runs under:
// a number is the longest leading run of characters that forms one, and the
// character that stops it is left for the next read. The first read that does
// not give a value stops the scanner for good; later reads change nothing.
class TextScanner
{
public:
    enum class Read {
        Ok,         // a value was read
        End,        // no more input (or the scanner had already stopped): value untouched
        NotANumber, // the next token does not start with a number: value set to 0
        OutOfRange  // too large for the type: value set to the nearest limit
    };

    explicit TextScanner(std::string text);
    virtual ~TextScanner();

    Read skipToken();
    Read readInt(int& value);
    Read readUnsigned(unsigned& value);
    Read readFloat(float& value);

    bool stopped() const { return halted; }

private:
    bool skipWhitespace();
    // Sign and digits at the read position, the digits' value saturating at
    // 2^64 - 1; false (nothing consumed) when no digit follows the sign.
    bool scanInteger(bool& negative, unsigned long long& magnitude, bool& overflow);
    Read finish(Read result);
    // The next integer's sign and digits, after the whitespace before it;
    // read is Ok when there were digits.
    struct Integer {
        Read read = Read::Ok;
        bool negative = false;
        bool overflow = false;
        unsigned long long magnitude = 0;
    };
    Integer nextInteger();

    std::string text;
    std::size_t pos = 0;
    bool halted = false;
};
