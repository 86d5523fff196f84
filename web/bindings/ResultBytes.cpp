// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/bindings/ResultBytes.h"

#include <cstdint>

#include "web/bindings/Utf.h"

// Code page 936 of each UTF-16 code unit: the double-byte code (lead byte high),
// an ASCII byte, or 0 where the code page has no character. Generated at build
// time from Python's cp936 codec and Windows' euro sign (web/tools/gbk_table.py).
extern const std::uint16_t kGbkOfCodeUnit[65536];

namespace pilecalc::web {
namespace {

void encodeInto(std::string& out, std::u16string_view text, Encoding encoding) {
    if (encoding == Encoding::Utf8) {
        out += toUtf8(text);
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A character outside the Basic Plane (a pair, taken as one) or a lone half.
            if (unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
            out.push_back('?');
            continue;
        }
        const std::uint16_t code = unit < 0x80 ? unit : kGbkOfCodeUnit[unit];
        if (unit != 0 && code == 0) {
            out.push_back('?');
        } else if (code > 0xFF) {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        } else {
            out.push_back(static_cast<char>(code));
        }
    }
}

}  // namespace

std::string encodeGbk(std::u16string_view text) {
    std::string out;
    encodeInto(out, text, Encoding::Gbk);
    return out;
}

std::string memoFileBytes(const Lines& lines, Encoding encoding) {
    std::string out;
    if (encoding == Encoding::Utf8) out += "\xEF\xBB\xBF";
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) out += "\r\n";
        encodeInto(out, lines[k], encoding);
    }
    return out;
}

std::string listFileBytes(const LineSource& lines, Encoding encoding) {
    std::string out;
    const auto formatter = lines.formatter();
    std::u16string line;
    for (std::size_t k = 0; k < lines.lineCount(); ++k) {
        line.clear();
        formatter->appendLine(k, line);
        encodeInto(out, line, encoding);
        out += "\r\n";
    }
    return out;
}

}  // namespace pilecalc::web
