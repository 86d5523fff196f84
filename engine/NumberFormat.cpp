// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace pilecalc {
namespace {

// A positive value as significant digits and the position of the decimal
// point: value = 0.d1d2d3... x 10^exponent. Zero has no digits.
struct DecimalDigits {
    std::string digits;  // '0'..'9', no leading zero
    int exponent = 0;    // number of digits before the decimal point
};

// Eighteen significant digits, three beyond the fifteen formatGeneral keeps, so every later
// roundTo works on a correctly rounded expansion of the exact binary value.
constexpr int kExpansionDigits = 18;

// Reads the scientific text "d.ddd…e±XX": the digits before 'e' without the point, and the printed
// power plus one. For 1234.5 this gives "123450000000000000" and exponent 4. The digits may end in
// zeros, which only roundTo removes.
DecimalDigits expand(double magnitude) {
    DecimalDigits out;
    if (magnitude == 0.0) return out;
    char buf[64];
    // 17 digits after the point in scientific form: 18 significant digits,
    // correctly rounded from the exact binary value.
#ifdef __EMSCRIPTEN__
    // Emscripten's libc++ has no floating-point to_chars; its C library prints
    // the exact binary value correctly rounded, in the same "d.ddde+XX" form.
    const int length = std::snprintf(buf, sizeof buf, "%.*e", kExpansionDigits - 1, magnitude);
    const std::string text(buf, static_cast<std::size_t>(length));
#else
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, kExpansionDigits - 1);
    (void)ec;
    const std::string text(buf, end);
#endif
    const auto e = text.find('e');
    out.digits.reserve(kExpansionDigits);
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') out.digits.push_back(text[i]);
    }
    int exp10 = 0;
    // The '+' is skipped because from_chars does not take a leading plus; a '-' is read as part of
    // the exponent.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exp10);
    out.exponent = exp10 + 1;
    return out;
}

// Keeps `keep` significant digits, rounding half away from zero on the
// first dropped digit. keep <= 0 rounds at or above the leading digit.
void roundTo(DecimalDigits& d, int keep) {
    if (d.digits.empty()) return;
    if (keep >= static_cast<int>(d.digits.size())) return;
    // A negative keep means the rounding place lies above the leading digit, so the value rounds
    // to zero. For 0.0004 at two decimals, keep is -1 and the result is "0.00".
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    // With keep 0, only the leading digit decides: 0.006 at two decimals rounds up to digits "1"
    // with exponent -1.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        // A run of nines carries leftward. For "996" kept to two digits, the result is "10" and
        // then "1" one place higher, because a carry out of the first digit inserts a '1' and
        // raises the exponent.
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
}

// Positions before the first digit or after the last digit read as '0'. This pads leading fraction
// zeros and trailing decimals without special cases.
char16_t digitAt(const DecimalDigits& d, int index) {
    if (index < 0 || index >= static_cast<int>(d.digits.size())) return u'0';
    return static_cast<char16_t>(d.digits[static_cast<std::size_t>(index)]);
}

std::u16string scientific(const DecimalDigits& d, bool negative, char16_t sep) {
    std::u16string out;
    if (negative) out.push_back(u'-');
    out.push_back(digitAt(d, 0));
    if (d.digits.size() > 1) {
        out.push_back(sep);
        for (std::size_t i = 1; i < d.digits.size(); ++i) out.push_back(static_cast<char16_t>(d.digits[i]));
    }
    out.push_back(u'E');
    // The exponent counts digits before the point, so 1.234568E7 has exponent 8 and prints 7.
    const int exp10 = d.exponent - 1;
    for (char c : std::to_string(exp10)) out.push_back(static_cast<char16_t>(c));
    return out;
}

std::u16string nonFinite() { return u""; }

}  // namespace

int decimalsOf(PrecisionMode mode) {
    switch (mode) {
        case PrecisionMode::TwoDecimals:
            return 2;
        case PrecisionMode::OneDecimal:
            return 1;
        default:
            return 0;
    }
}

// trunc goes toward zero, so -1234.5 kN in TruncateTens gives -1230, not -1240.
double coarsenForce(double kN, PrecisionMode mode) {
    switch (mode) {
        case PrecisionMode::TruncateTens:
            return std::trunc(kN / 10.0) * 10.0;
        case PrecisionMode::TruncateHundreds:
            return std::trunc(kN / 100.0) * 100.0;
        default:
            return kN;
    }
}

std::u16string FormatFixed(double value, int precision, int decimals, char16_t sep) {
    if (!std::isfinite(value)) return nonFinite();
    decimals = std::max(decimals, 0);
    precision = std::max(precision, 1);
    DecimalDigits d = expand(std::fabs(value));
    // Rounding stops at whichever comes first: precision significant digits or the requested
    // decimals. For 12345678.9 with precision 7 and two decimals, keep is min(7, 10) = 7.
    roundTo(d, std::min(precision, d.exponent + decimals));
    // A value that rounds to zero loses its sign, so -0.001 at two decimals prints "0.00".
    const bool negative = value < 0.0 && !d.digits.empty();

    // More integer digits than precision switch to scientific form: the example above becomes
    // "1.234568E7".
    if (d.exponent > precision) return scientific(d, negative, sep);

    std::u16string out;
    out.reserve(static_cast<std::size_t>(std::max(d.exponent, 1) + decimals + 2));
    if (negative) out.push_back(u'-');
    if (d.exponent <= 0) {
        out.push_back(u'0');
    } else {
        for (int i = 0; i < d.exponent; ++i) out.push_back(digitAt(d, i));
    }
    if (decimals > 0) {
        out.push_back(sep);
        // The decimals are read from index exponent onward, so a negative exponent first yields
        // zeros. 0.01 has digits "1" with exponent -1 and prints "0.01".
        for (int k = 0; k < decimals; ++k) out.push_back(digitAt(d, d.exponent + k));
    }
    return out;
}

std::u16string formatGeneral(double value, char16_t sep) {
    if (!std::isfinite(value)) return nonFinite();
    constexpr int kPrecision = 15;
    DecimalDigits d = expand(std::fabs(value));
    roundTo(d, kPrecision);
    if (d.digits.empty()) return u"0";
    const bool negative = value < 0.0;
    // Fixed form covers exponents -4 through 15. 0.00001234 has exponent -4 and prints
    // "0.00001234", while 1e-6 has exponent -5 and prints "1E-6".
    if (d.exponent > kPrecision || d.exponent < -4) return scientific(d, negative, sep);

    std::u16string out;
    if (negative) out.push_back(u'-');
    if (d.exponent <= 0) {
        out.push_back(u'0');
    } else {
        for (int i = 0; i < d.exponent; ++i) out.push_back(digitAt(d, i));
    }
    // Only the significant digits left after the point are printed, and for a value below one this
    // count includes the leading zeros. 0.05 has exponent -1 and one digit, so two fraction
    // digits, giving "0.05".
    const int fractionDigits = static_cast<int>(d.digits.size()) - d.exponent;
    if (fractionDigits > 0) {
        out.push_back(sep);
        for (int i = d.exponent; i < static_cast<int>(d.digits.size()); ++i) out.push_back(digitAt(d, i));
    }
    return out;
}

std::u16string formatInteger(std::uint64_t value) {
    std::u16string out;
    for (char c : std::to_string(value)) out.push_back(static_cast<char16_t>(c));
    return out;
}

// Forces are first cut to tens or hundreds in the truncating modes and then printed with up to
// seven significant digits. Above seven integer digits they print in scientific form.
std::u16string formatForce(double kN, PrecisionMode mode, char16_t sep) {
    return FormatFixed(coarsenForce(kN, mode), 7, decimalsOf(mode), sep);
}

std::u16string shareLabel(std::u16string_view caption, double share, bool defined, PrecisionMode mode,
                          char16_t decimalSeparator) {
    std::u16string label(caption);
    if (!defined) return label;
    // With 12.5 in TwoDecimals, the label reads "caption [ 12.50% ]". An undefined share (Qck of
    // 0) leaves the bare caption.
    return label + u" [ " + FormatFixed(share, 7, decimalsOf(mode), decimalSeparator) + u"% ]";
}

}  // namespace pilecalc
