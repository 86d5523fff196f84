// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SheetTable.h"

#include <cstdint>

#include "reports/SummaryTable.h"

namespace pilecalc {
namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Only blanks are trimmed, not tabs or other spaces. A text with no other character gives an empty
// string.
std::u16string trimmed(std::u16string_view text) {
    const auto first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    const auto last = text.find_last_not_of(u' ');
    return std::u16string(text.substr(first, last - first + 1));
}

bool isRule(std::u16string_view line) {
    // A rule is a non-empty line made only of '-' and '='. An empty line is not a rule, so
    // footerNotes keeps it as an empty note.
    return !line.empty() && line.find_first_not_of(u"-=") == std::u16string_view::npos;
}

// Column headers of the summary table: its two heading lines read top to bottom.
const std::vector<std::u16string>& summaryHeaders() {
    // The vector is built on the first call and shared after that. Its 17 headers line up, in
    // order, with the 17 texts that SummaryFields returns.
    static const std::vector<std::u16string> headers = {
        u"基桩编号",         u"桩身截面类型",     u"桩身直径 d(mm)",   u"嵌岩深度 hr(mm)",  u"岩石强度 frk(MPa)",
        u"嵌入中等风化岩石", u"侧阻端阻折减系数", u"深径比 hr/d",      u"侧阻系数 ζs",      u"极限侧阻 Qcs(kN)",
        u"极限侧阻占百分比", u"端阻系数 ζp",      u"极限端阻 Qcp(kN)", u"极限端阻占百分比", u"嵌岩阻力 Qck(kN)",
        u"抗力分项系数 γcR", u"桩承载力 Qcd(kN)"};
    return headers;
}

}  // namespace

void sheetCellInto(std::u16string_view shown, char16_t sep, SheetCell& cell) {
    const auto first = shown.find_first_not_of(u' ');
    // A blank text gives an Empty cell. Every field is reset because the cell may still hold the
    // previous row's figure.
    if (first == std::u16string_view::npos) {
        cell.kind = SheetCell::Kind::Empty;
        cell.text.clear();
        cell.value = 0.0;
        cell.format.clear();
        return;
    }
    cell.text.assign(shown.substr(first, shown.find_last_not_of(u' ') - first + 1));
    // The cell stays Text unless every check below passes, so each early return keeps the text
    // exactly as shown.
    cell.kind = SheetCell::Kind::Text;
    cell.value = 0.0;
    cell.format.clear();

    std::u16string_view t = cell.text;
    // cell.text cannot be empty here, so back() is valid. The "%" and the minus are stripped
    // before the digits are checked, which means "-%" leaves an empty integer part and stays text.
    const bool percent = t.back() == u'%';
    if (percent) t.remove_suffix(1);
    const bool negative = !t.empty() && t.front() == u'-';
    if (negative) t.remove_prefix(1);
    const auto point = t.find(sep);
    const std::u16string_view whole = t.substr(0, point);
    const std::u16string_view decimals =
        point == std::u16string_view::npos ? std::u16string_view{} : t.substr(point + 1);
    const auto allDigits = [](std::u16string_view s) {
        for (char16_t c : s)
            if (!isDigit(c)) return false;
        return true;
    };
    // This refuses an empty integer part (".5"), any non-digit ("1.5d") and a leading zero on more
    // than one digit ("01000"), while "0" and "0.25" pass.
    if (whole.empty() || !allDigits(whole) || (whole.size() > 1 && whole.front() == u'0')) return;
    // A separator needs at least one digit after it, so "12." stays text.
    if (point != std::u16string_view::npos && (decimals.empty() || !allDigits(decimals))) return;
    // More than 15 significant digits would not come back as written.
    if (whole.size() + decimals.size() > 15) return;

    // The digits as one exact integer (below 10^15 < 2^53) over an exact power of ten:
    // one IEEE division rounds the quotient correctly, the value strtod gives the text.
    std::int64_t digits = 0;
    // The integer and decimal digits run together. For "1234.50", digits becomes 123450 with two
    // decimals, and the value is 123450 / 100 = 1234.5.
    for (char16_t c : whole) digits = digits * 10 + (c - u'0');
    for (char16_t c : decimals) digits = digits * 10 + (c - u'0');
    constexpr double kPowers[] = {1.0, 10.0, 100.0, 1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9,  1e10,  1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = static_cast<double>(digits) / kPowers[decimals.size()];
    // "-0" and "-0.00" would show without their minus.
    if (negative && value == 0.0) return;

    cell.kind = SheetCell::Kind::Number;
    cell.value = negative ? -value : value;
    // The format starts with "0" and adds one "0" per written decimal, so trailing zeros show
    // again. A percent adds a quoted literal: "28%" holds 28 with 0"%".
    cell.format.assign(1, '0');
    if (!decimals.empty()) {
        cell.format += '.';
        cell.format.append(decimals.size(), '0');
    }
    if (percent) cell.format += "\"%\"";
}

SheetCell sheetCell(std::u16string_view shown, char16_t sep) {
    SheetCell cell;
    sheetCellInto(shown, sep, cell);
    return cell;
}

Lines footerNotes(const Lines& footer) {
    Lines notes;
    for (const auto& line : footer)
        if (!isRule(line)) notes.push_back(trimmed(line));
    return notes;
}

SheetTable summarySheet(const RunRecord& run, char16_t sep) {
    SheetTable table;
    table.name = u"桩汇总表";
    table.headers = summaryHeaders();
    table.rowCount = run.piles().size();
    // The row function holds run by reference and rebuilds row i from the recorded pile as number
    // i + 1. Its cells carry the same texts as that pile's row in the table text, without parsing
    // the text.
    table.row = [&run, sep](std::size_t i, std::vector<SheetCell>& cells) {
        const RecordedPile& p = run.piles()[i];
        const TypedInputs typed{p.inputs.d, p.inputs.hr, p.inputs.gammaCR, p.name};
        const auto fields = SummaryFields(static_cast<int>(i) + 1, typed, p.pile, p.result, p.mode, sep);
        cells.resize(fields.size());
        for (std::size_t c = 0; c < fields.size(); ++c) cells[c] = sheetCell(fields[c], sep);
    };
    const Lines& lines = run.tableLines();
    // The notes come from the last kSummaryFooterLines lines of the table text. A record without
    // piles has no table lines and so no notes.
    if (lines.size() >= kSummaryFooterLines)
        table.notes = footerNotes(Lines(lines.end() - static_cast<std::ptrdiff_t>(kSummaryFooterLines), lines.end()));
    return table;
}

}  // namespace pilecalc
