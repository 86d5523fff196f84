// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/NumberReading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace pilecalc {
namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Rough power of ten of a rebuilt ASCII number ("-12.5e3" gives 4): only its
// sign matters, to tell an underflow from an overflow. Exponents of any
// length are clamped, so "1e9223372036854775807" is a huge number and never
// wraps around into a tiny one.
long long decimalMagnitude(const std::string& ascii) {
    constexpr long long kClamp = 1'000'000'000'000LL;  // far beyond any double, far from overflow
    long long position = 0;                            // digits before the point, counted from the first non-zero digit
    bool seenNonZero = false;
    bool afterPoint = false;
    long long leadingFractionZeros = 0;
    std::size_t i = 0;
    for (; i < ascii.size() && ascii[i] != 'e'; ++i) {
        const char c = ascii[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (c != '0') seenNonZero = true;
            if (!afterPoint && seenNonZero) ++position;
            if (afterPoint && !seenNonZero) ++leadingFractionZeros;
        }
    }
    long long exponent = 0;
    if (i < ascii.size()) {
        ++i;
        bool negative = false;
        if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) negative = ascii[i++] == '-';
        for (; i < ascii.size(); ++i) {
            exponent = std::min(kClamp, exponent * 10 + (ascii[i] - '0'));
        }
        if (negative) exponent = -exponent;
    }
    return (position > 0 ? position : -leadingFractionZeros) + exponent;
}

#ifdef __EMSCRIPTEN__
// Clinger's fast path for a rebuilt ASCII number: with at most 2^53 as the
// digits' integer and a power of ten up to 1e22 (both exact doubles), one IEEE
// multiplication or division rounds the value correctly, as from_chars would.
// Emscripten's strtod works in software 128-bit long double and is many times
// slower; it remains for every other text. Returns false when not applicable.
bool readFastPath(const std::string& ascii, double& value) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
    std::size_t i = 0;
    const bool negative = i < ascii.size() && ascii[i] == '-';
    if (negative) ++i;
    std::uint64_t digits = 0;
    long long exponent = 0;
    bool afterPoint = false;
    for (; i < ascii.size() && ascii[i] != 'e'; ++i) {
        if (ascii[i] == '.') {
            afterPoint = true;
            continue;
        }
        if (digits > (kExactLimit - 9) / 10) return false;  // more digits than a double holds exactly
        digits = digits * 10 + static_cast<std::uint64_t>(ascii[i] - '0');
        if (afterPoint) --exponent;
    }
    if (i < ascii.size()) {
        ++i;
        bool negativeExponent = false;
        if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) negativeExponent = ascii[i++] == '-';
        long long e = 0;
        for (; i < ascii.size(); ++i) {
            if (e > 1000) return false;
            e = e * 10 + (ascii[i] - '0');
        }
        exponent += negativeExponent ? -e : e;
    }
    if (digits == 0) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    if (exponent < -22 || exponent > 22) return false;
    const auto m = static_cast<double>(digits);
    value = exponent >= 0 ? m * kPowers[exponent] : m / kPowers[-exponent];
    if (negative) value = -value;
    return true;
}
#endif

// Parses [sign] digits [sep digits] [(e|E) [sign] digits] spanning the whole
// view. At least one mantissa digit is required, and an exponent marker needs
// digits after it. The accepted text is rebuilt in ASCII with a "." so the
// standard library converts it exactly (correctly rounded).
std::optional<double> parseNumber(std::u16string_view s, char16_t sep1, char16_t sep2) {
    std::string ascii;
    ascii.reserve(s.size());
    std::size_t i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-') ascii.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ascii.push_back(static_cast<char>(s[i]));
        ++i;
        ++mantissaDigits;
    }
    if (i < s.size() && (s[i] == sep1 || s[i] == sep2)) {
        ascii.push_back('.');
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ascii.push_back(static_cast<char>(s[i]));
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ascii.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
            ascii.push_back(static_cast<char>(s[i]));
            ++i;
        }
        int exponentDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            ascii.push_back(static_cast<char>(s[i]));
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    double value = 0.0;
    const char* first = ascii.data();
    const char* last = ascii.data() + ascii.size();
#ifdef __EMSCRIPTEN__
    // Emscripten's libc++ has no floating-point from_chars. The C library's
    // strtod rounds correctly as well; the text is already plain ASCII
    // "[-]digits[.digits][e[+-]digits]". It overflows to infinity (refused
    // below) and underflows to a signed zero, as the out-of-range branch does.
    char* end = const_cast<char*>(last);
    if (!readFastPath(ascii, value)) value = std::strtod(first, &end);
    const std::errc ec{};
#else
    // from_chars does not take a leading '+'; the sign was already reduced to '-'.
    auto [end, ec] = std::from_chars(first, last, value);
#endif
    if (ec == std::errc::result_out_of_range) {
        // Too small to represent reads as zero; too large is not a number here.
        if (decimalMagnitude(ascii) < 0) return ascii.front() == '-' ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

bool containsControlCharacter(std::u16string_view text) {
    for (char16_t c : text) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) return true;
    }
    return false;
}

std::optional<double> readPeriodDecimal(std::u16string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == u' ') ++start;
    return parseNumber(text.substr(start), u'.', u'.');
}

std::optional<double> readLocaleDecimal(std::u16string_view text, char16_t decimalSeparator) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && text[start] == u' ') ++start;
    while (end > start && text[end - 1] == u' ') --end;
    return parseNumber(text.substr(start, end - start), decimalSeparator, u'.');
}

}  // namespace pilecalc
