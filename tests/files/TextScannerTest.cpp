/*
 * Checks the scanner that takes numbers and words from a text one after another. Each read reports
 * how it went and stores a value, and the next read goes on from the character where the last one
 * stopped. A failed read stops the scanner for good, so most cases start a new one. The number
 * tests cover the edges of each type, and the float tests are repeated under locales that write a
 * decimal comma.
 */
#include "files/TextScanner.hpp"
#include "support/ScopedLocale.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

using Read = TextScanner::Read;

TEST(TextScanner, IntegersStopAtTheFirstCharacterThatIsNotPartOfThem)
{
    struct Case {
        const char* text;
        Read result;
        int value;
    };
    // What lands in the value depends on the result: 0 when there is no number, the nearest limit
    // when it is out of range, and nothing at the end of the text, where the 99 set beforehand
    // survives. A sign must touch its digits, so "- 5" is no number.
    const Case cases[] = {
        {"12abc", Read::Ok, 12},
        {"  -7 ", Read::Ok, -7},
        {"+5", Read::Ok, 5},
        {"abc", Read::NotANumber, 0},
        {"- 5", Read::NotANumber, 0},
        {"", Read::End, 99},
        {" \n\t", Read::End, 99},
        {"2147483647", Read::Ok, INT_MAX},
        {"-2147483648", Read::Ok, INT_MIN},
        {"2147483648", Read::OutOfRange, INT_MAX},
        {"-99999999999999999999999", Read::OutOfRange, INT_MIN},
    };
    for (const Case& c : cases) {
        TextScanner scanner(c.text);
        int value = 99;
        EXPECT_EQ(scanner.readInt(value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(TextScanner, TheRestOfAPartlyReadTokenIsTheNextRead)
{
    TextScanner scanner("12abc 7");
    int value = 0;
    ASSERT_EQ(scanner.readInt(value), Read::Ok);
    // The 12 ended at the letter, so "abc" is a token of its own and must be skipped before the 7
    // can be read.
    EXPECT_EQ(scanner.skipToken(), Read::Ok); // "abc"
    EXPECT_EQ(scanner.readInt(value), Read::Ok);
    EXPECT_EQ(value, 7);
}

TEST(TextScanner, AFailedReadStopsTheScannerForGood)
{
    TextScanner scanner("x 5 6");
    int value = 3;
    EXPECT_EQ(scanner.readInt(value), Read::NotANumber);
    // Set again because the failed read stored 0. The 3 still there at the end shows that a
    // stopped scanner leaves the value alone.
    value = 3;
    EXPECT_EQ(scanner.skipToken(), Read::End);
    EXPECT_EQ(scanner.readInt(value), Read::End);
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(scanner.stopped());
}

TEST(TextScanner, FloatsUseAPointWhateverTheLocale)
{
    struct Case {
        const char* text;
        Read result;
        float value;
    };
    // A comma ends the number in every locale, so "0,5" gives 0. An exponent without digits is not
    // part of the number: "1e" is 1 and "2e+" is 2. Too small a number becomes 0 and is Ok; too
    // large a one is not.
    const Case cases[] = {
        {"0.5", Read::Ok, 0.5f},
        {"0,5", Read::Ok, 0.f},
        {"-2.5E-1", Read::Ok, -0.25f},
        {"1e3x", Read::Ok, 1000.f},
        {"1e", Read::Ok, 1.f},
        {"2e+", Read::Ok, 2.f},
        {".5", Read::Ok, 0.5f},
        {"5.", Read::Ok, 5.f},
        {"+3", Read::Ok, 3.f},
        {"1e-60", Read::Ok, 0.f},
        {".", Read::NotANumber, 0.f},
        {"true", Read::NotANumber, 0.f},
        {"1e999", Read::OutOfRange, FLT_MAX},
        {"-1e999", Read::OutOfRange, -FLT_MAX},
    };
    ScopedLocale locale;
    std::vector<const char*> locales = ScopedLocale::decimalCommaLocales();
    // The plain C locale goes first, so the table is checked even if the list is empty.
    locales.insert(locales.begin(), "C");
    for (const char* name : locales) {
        ASSERT_TRUE(locale.set(name)) << name << " (install locales-all)";
        for (const Case& c : cases) {
            TextScanner scanner(std::string(c.text) + " next");
            float value = 99.f;
            EXPECT_EQ(scanner.readFloat(value), c.result) << name << ' ' << c.text;
            EXPECT_FLOAT_EQ(value, c.value) << name << ' ' << c.text;
        }
    }
}

TEST(TextScanner, FloatsAreTheNearestFloatAndOnlyTooLargeOnesAreOutOfRange)
{
    struct Case {
        std::string text;
        Read result;
        float value;
    };
    // 400 zeros go beyond the range of a double as well, so digits and exponent must be weighed
    // together: a 1 with 400 zeros and e-400 is exactly 1.
    const std::string zeros(400, '0');
    // 3.40282356e38 is a little above FLT_MAX but still rounds to it, so it is Ok. 3.4028236e38 is
    // past the halfway point to the next step and is out of range.
    const Case cases[] = {
        {"3.4028235e+38", Read::Ok, FLT_MAX},
        {"-3.4028235e38", Read::Ok, -FLT_MAX},
        {"3.40282356e38", Read::Ok, FLT_MAX},
        {"3.4028236e38", Read::OutOfRange, FLT_MAX},
        {"1e-45", Read::Ok, 1e-45f},
        {"0e99999", Read::Ok, 0.f},
        {"0." + zeros + "1", Read::Ok, 0.f},
        {"0." + zeros + "1e+5", Read::Ok, 0.f},
        {"1" + zeros + "e-400", Read::Ok, 1.f},
        {"1" + zeros, Read::OutOfRange, FLT_MAX},
        {"1e-99999999999999999999", Read::Ok, 0.f},
    };
    for (const Case& c : cases) {
        TextScanner scanner(c.text + " 7");
        float value = 99.f;
        int next = 0;
        EXPECT_EQ(scanner.readFloat(value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        // The 7 after the number can be read if the number was Ok. Out of range is a failure like
        // any other and stops the scanner, so then the 7 is not reached.
        EXPECT_EQ(scanner.readInt(next), c.result == Read::Ok ? Read::Ok : Read::End) << c.text;
    }
}

TEST(TextScanner, UnsignedValuesWrapNegativesAndSaturateAbove32Bits)
{
    struct Case {
        const char* text;
        Read result;
        unsigned value;
    };
    // A negative number wraps at 32 bits: -3 is 4294967296 - 3 = 4294967293. Above the range
    // nothing wraps: 4294967296 would become 0, but is held at 4294967295 and reported.
    const Case cases[] = {
        {"4294967295", Read::Ok, 4294967295u},
        {"-3", Read::Ok, 4294967293u},
        {"-0", Read::Ok, 0u},
        {"4294967296", Read::OutOfRange, 4294967295u},
        {"x", Read::NotANumber, 0u},
    };
    for (const Case& c : cases) {
        TextScanner scanner(c.text);
        unsigned value = 99;
        EXPECT_EQ(scanner.readUnsigned(value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}
