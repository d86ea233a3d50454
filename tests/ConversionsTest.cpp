/*
 * Fixes how text becomes numbers and numbers become text, down to odd input and exact digits.
 * Reading never fails: it takes the number at the start of the text and gives 0 where there is
 * none. The last test joins both directions, as the control window does to turn milliseconds into
 * seconds.
 */
#include "utils/Conversions.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Conversions, TextToNumber) {
    struct Case { std::string text; double value; };
    // The exponent letter may be e or d, in either case, and an exponent without digits is
    // dropped, so 1e+ reads as 1. Full-width characters are two bytes each and count as their
    // plain forms.
    const Case cases[] = {
        {"1000", 1000}, {"", 0}, {"-", 0}, {"abc", 0}, {"12-3", 12}, {"1e3", 1000}, {"1d3", 1000},
        {"1E3", 1000}, {"1D-2", 0.01}, {"\xA3\xB1\xA3\xB2", 12},  // full-width 1 2
        {"\xA3\xAD\xA3\xB5", -5},                                 // full-width minus, 5
        {"\xA1\xA1" "7", 7},                                      // ideographic space, 7
        {" \t+2.5x", 2.5}, {".5", 0.5}, {"5.", 5}, {"1.2.3", 1.2}, {"1e", 1}, {"1e+", 1},
        {"-0.005", -0.005}, {"1e99", 1e99}, {"\xB0\xA1" "5", 0},  // a Chinese character first
        {"5\xA3", 5},                                             // a lone lead byte ends the text
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(textToNumber(c.text), c.value) << c.text;
}

TEST(Conversions, TextToInt) {
    struct Case { std::string text; std::int32_t value; };
    // Unlike textToNumber, this knows no exponent, so 1e3 gives 1. Fractions are cut off, not
    // rounded, and a value beyond 32 bits stops at the nearest limit: 2147483648, one too many,
    // gives 2147483647.
    const Case cases[] = {
        {"1000", 1000}, {"1.9", 1}, {"-5", -5}, {"1e3", 1}, {"", 0}, {"-", 0}, {"12-3", 12},
        {"\xA3\xB1\xA3\xB2", 12}, {"  +42", 42}, {"abc", 0},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"2147483648", std::numeric_limits<std::int32_t>::max()},
        {"99999999999999999999999999", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-99999999999999999999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(textToInt(c.text), c.value) << c.text;
}

TEST(Conversions, NumberToText) {
    struct Case { double value; const char* text; };
    // At most 13 significant digits are kept: 1234567890123 still fits, while a fourteenth digit
    // forces the exponent form and is lost. Small values switch between 0.0001 and 1e-005. The
    // exponent has at least three digits.
    const Case cases[] = {
        {1, "1"}, {0.001, "0.001"}, {1.5, "1.5"}, {-0.005, "-0.005"}, {1e96, "1e+096"},
        {0, "0"}, {0.05, "0.05"}, {9.999, "9.999"}, {0.012, "0.012"}, {1e-12, "1e-012"},
        {1e-5, "1e-005"}, {0.0001, "0.0001"}, {1234567890123.0, "1234567890123"},
        {12345678901234.0, "1.234567890123e+013"}, {1e300, "1e+300"}, {1.0 / 3, "0.3333333333333"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberToText(c.value), c.text) << c.value;
}

TEST(Conversions, IntToText) {
    EXPECT_EQ(intToText(1000), "1000");
    EXPECT_EQ(intToText(-5), "-5");
    EXPECT_EQ(intToText(0), "0");
    EXPECT_EQ(intToText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

// The window's chain: what 编辑框1 shows for a text of 编辑框2.
TEST(Conversions, SecondsShownForMilliseconds) {
    struct Case { std::string ms; const char* seconds; };
    // The same pairs stand in paceCases of ControlWindowTest.cpp, so a changed rule shows in both
    // places.
    const Case cases[] = {{"1000", "1"}, {"1", "0.001"}, {"50", "0.05"}, {"999", "0.999"},
                          {"1500", "1.5"}, {"9999", "9.999"}, {"", "0"}, {"0", "0"}, {"-", "0"},
                          {"-5", "-0.005"}, {"12-3", "0.012"}, {"1e3", "1"},
                          {"\xA3\xB1\xA3\xB2", "0.012"}, {"1e99", "1e+096"}};
    for (const Case& c : cases) EXPECT_EQ(numberToText(textToNumber(c.ms) / 1000), c.seconds) << c.ms;
}
