// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/bindings/Utf.h"

namespace pilecalc::web {

// Each pass decodes one code point, starting at U+FFFD with one byte consumed, so any byte that
// does not begin a well-formed sequence becomes one U+FFFD. Code points above U+FFFF become a
// surrogate pair. Reserving bytes.size() units is enough because no sequence yields more units
// than it has bytes.
std::u16string fromUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        char32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (b0 < 0x80) {
            cp = b0;
        } else if (b0 >= 0xC2 && b0 <= 0xF4) {
            length = b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
            char32_t value = b0 & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
            // A sequence cut short by the end of the input leaves good false, so the loop never
            // reads past the end.
            bool good = i + length <= bytes.size();
            for (std::size_t k = 1; good && k < length; ++k) {
                const auto b = static_cast<unsigned char>(bytes[i + k]);
                good = (b & 0xC0) == 0x80;
                value = (value << 6) | (b & 0x3F);
            }
            // This rejects overlong forms and encoded surrogates. For example, E0 80 80 gives 0,
            // which is below 0x800, and ED A0 80 gives 0xD800.
            const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            if (good && value >= least && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
                cp = value;
            } else {
                // Only the lead byte is consumed on failure, so the following bytes are examined
                // again. Stray continuation bytes each become their own U+FFFD.
                length = 1;
            }
        }
        i += length;
        if (cp >= 0x10000) {
            // For U+1F600: 0x1F600 - 0x10000 = 0xF600, and 0xF600 >> 10 = 0x3D gives 0xD83D.
            // 0xF600 & 0x3FF = 0x200 gives 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// A valid pair is recombined into one code point, and a lone surrogate becomes U+FFFD (EF BF BD).
// No unit needs more than three bytes, since a pair spends two units on four bytes.
std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // For U+4E2D: 0xE0 | 0x4 = E4, 0x80 | 0x38 = B8, 0x80 | 0x2D = AD.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace pilecalc::web
