#include "utils/Conversions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Full-width ASCII forms become their one-byte characters; other two-byte characters
// are kept. A lead byte with nothing after it ends the text.
std::string normalise(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) break;
        const unsigned char trail = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
            out += static_cast<char>(trail - 0x80);
        } else if (lead == 0xA1 && trail == 0xA1) {
            out += ' ';
        } else if (lead == 0xA1 && trail == 0xAB) {
            out += '~';
        } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
            out += '*';
        } else {
            out += static_cast<char>(lead);
            out += static_cast<char>(trail);
        }
        i += 2;
    }
    return out;
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Position after leading white space and an optional sign; `negative` tells the sign.
std::size_t skipSpaceAndSign(const std::string& s, bool& negative) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    return i;
}

}  // namespace

double textToNumber(const std::string& text) {
    const std::string s = normalise(text);
    bool negative = false;
    std::size_t i = skipSpaceAndSign(s, negative);

    // Rebuild the part that reads as a number in plain ASCII, with "e" for the exponent,
    // and let from_chars do the exact, locale-free conversion.
    std::string number;
    bool anyDigit = false, point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            number += s[i];
            anyDigit = true;
        } else if (s[i] == '.' && !point) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        bool exponentDigit = false;
        while (j < s.size() && isDigit(s[j])) {
            exponent += s[j++];
            exponentDigit = true;
        }
        if (exponentDigit) number += exponent;
    }

    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large gives infinity, too small gives zero, as strtod would.
        const bool tooSmall = number.find("e-") != std::string::npos;
        value = tooSmall ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

std::int32_t textToInt(const std::string& text) {
    const std::string s = normalise(text);
    bool negative = false;
    std::size_t i = skipSpaceAndSign(s, negative);
    // Accumulate as a negative number so that -2147483648 fits; saturate beyond.
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        magnitude = magnitude * 10 + (s[i] - '0');
        if (magnitude > limit + 1) magnitude = limit + 1;
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(magnitude > limit ? limit : magnitude);
}

std::string numberToText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.13g", value);
    std::string text = buffer;
    // C runtimes differ in exponent digits (glibc and UCRT print two, msvcrt three);
    // the window always shows at least three.
    const std::size_t e = text.find('e');
    if (e != std::string::npos && e + 2 <= text.size()) {
        std::string digits = text.substr(e + 2);
        while (digits.size() < 3) digits.insert(digits.begin(), '0');
        text = text.substr(0, e + 2) + digits;
    }
    return text;
}

std::string intToText(std::int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(value));
    return buffer;
}
