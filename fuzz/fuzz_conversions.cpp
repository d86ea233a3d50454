// The text/number conversions on arbitrary byte strings. The input is the text; its
// first 8 and 4 bytes are also read as a double and an int for the writing side.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "utils/Conversions.h"

namespace {

// The same text in GBK full-width forms: "-12" becomes "\xA3\xAD\xA3\xB1\xA3\xB2".
std::string fullWidth(const std::string& ascii) {
    std::string out;
    for (const char ch : ascii) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c > 0x20 && c < 0x7F) {
            out += '\xA3';
            out += static_cast<char>(c + 0x80);
        } else {
            out += ch;
        }
    }
    return out;
}

// Whether the text might hold an exponent, in ASCII or in full width.
bool mayHaveExponent(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D') return true;
        if (c == 0xA3 && i + 1 < text.size()) {
            const unsigned char t = static_cast<unsigned char>(text[i + 1]);
            if (t == 0xC5 || t == 0xE5 || t == 0xC4 || t == 0xE4) return true;
        }
    }
    return false;
}

// "inf", "-inf", "nan", or [-]digits[.digits][e(+|-)ddd...] with three exponent digits or more.
bool wellFormed(const std::string& t) {
    if (t == "inf" || t == "-inf" || t == "nan") return true;
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    const std::size_t intStart = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == intStart) return false;
    if (i < t.size() && t[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        if (i == fracStart) return false;
    }
    if (i == t.size()) return true;
    if (t[i] != 'e' || ++i == t.size() || (t[i] != '+' && t[i] != '-')) return false;
    const std::size_t expStart = ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i == t.size() && i - expStart >= 3;
}

void checkWriting(double x) {
    const std::string text = numberToText(x);
    FUZZ_CHECK(!text.empty());
    FUZZ_CHECK(wellFormed(text));
    if (!std::isfinite(x)) return;
    // 13 significant digits: what reads back is x up to half a unit in the 13th digit,
    // which is at most 5e-13 of x, and the rounding of the text to the nearest double.
    const double back = textToNumber(text);
    const double ulp = std::fabs(x) - std::nextafter(std::fabs(x), 0.0);  // at least half an ulp
    FUZZ_CHECK(std::fabs(back - x) <= std::fabs(x) * 5e-13 + ulp);
    FUZZ_CHECK(textToNumber(fullWidth(text)) == back);
    // At most 15 significant digits survive a trip through a double, so the text is stable.
    if (x == 0 || std::fabs(x) >= std::numeric_limits<double>::min())
        FUZZ_CHECK(numberToText(back) == text);
}

void checkInt(std::int32_t k) {
    const std::string text = intToText(k);
    FUZZ_CHECK(text == std::to_string(k));
    FUZZ_CHECK(textToInt(text) == k);
    FUZZ_CHECK(textToInt(fullWidth(text)) == k);
    FUZZ_CHECK(textToNumber(text) == static_cast<double>(k));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const double number = textToNumber(text);
    const std::int32_t integer = textToInt(text);  // overflow is caught by UBSan

    // Without an exponent both read the same leading number: the int is the double cut
    // toward zero and held to 32 bits. Rounding "5.99999999999999999" up to 6.0 in the
    // double may leave the int one below.
    if (!mayHaveExponent(text) && !std::isnan(number)) {
        const double cut = std::trunc(number);
        const double held = std::fmin(std::fmax(cut, -2147483648.0), 2147483647.0);
        const std::int64_t want = static_cast<std::int64_t>(held);
        const std::int64_t got = integer;
        const bool roundedUp = cut == number && (got + 1 == want || got - 1 == want);
        FUZZ_CHECK(got == want || roundedUp);
    }

    checkWriting(number);
    if (size >= 8) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        checkWriting(raw);
    }
    checkInt(integer);
    if (size >= 4) {
        std::int32_t raw;
        std::memcpy(&raw, data, sizeof raw);
        checkInt(raw);
    }
    return 0;
}
