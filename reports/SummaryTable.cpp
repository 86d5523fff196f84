// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SummaryTable.h"

#include "reports/CalculationBook.h"
#include "reports/ReportFormat.h"
#include "reports/TextColumns.h"

namespace pilecalc {
namespace {

namespace rf = reportformat;

// Every rule line is this wide. The title line matches it with 83 and 73 '=' characters around the
// title.
constexpr int kTableWidth = 170;

std::u16string repeated(char16_t c, int count) { return std::u16string(static_cast<std::size_t>(count), c); }

}  // namespace

Lines SummaryHeader() {
    // The header has five lines: the titled rule, a dash rule, the two heading lines, and a
    // closing dash rule.
    return {repeated(u'=', 83) + u" 嵌岩桩计算书 " + repeated(u'=', 73), repeated(u'-', kTableWidth),
            std::u16string(kSummaryHeadingTop), std::u16string(kSummaryHeadingUnits), repeated(u'-', kTableWidth)};
}

std::array<std::u16string, kSummaryFields> SummaryFields(int n, const TypedInputs& typed, const PileCase& pile,
                                                         const PileResult& r, PrecisionMode mode, char16_t sep) {
    const int D = decimalsOf(mode);
    // A cleared weathering box prints the fixed factor text, whatever the locale.
    const std::u16string reduction =
        pile.weathered ? FormatFixed(pile.reduction, rf::kInputPrecision, 2, sep) : std::u16string(u"1.00");
    // The fields follow the column order of the spreadsheet headers. d and hr repeat the typed
    // texts, while γcR is formatted from the checked value.
    return {rf::pileName(n, typed.name),
            u"圆  桩",
            typed.d,
            typed.hr,
            FormatFixed(pile.frk, rf::kInputPrecision, 2, sep),
            pile.weathered ? u"是" : u"否",
            reduction,
            FormatFixed(r.ratio, rf::kInputPrecision, 2, sep),
            FormatFixed(r.zetaS, rf::kCoefficientPrecision, 4, sep),
            rf::force(r.Qcs, rf::kForcePrecision, mode, sep),
            rf::share(r.sideShare, r.sharesDefined, D, sep),
            FormatFixed(r.zetaP, rf::kCoefficientPrecision, 4, sep),
            rf::force(r.Qcp, rf::kForcePrecision, mode, sep),
            rf::share(r.endShare, r.sharesDefined, D, sep),
            rf::force(r.Qck, rf::kForcePrecision, mode, sep),
            FormatFixed(pile.gammaCR, rf::kForcePrecision, 2, sep),
            rf::force(r.Qcd, rf::kForcePrecision, mode, sep)};
}

std::u16string SummaryRow(int n, const TypedInputs& typed, const PileCase& pile, const PileResult& r,
                          PrecisionMode mode, char16_t sep) {
    namespace tf = tableField;
    const int D = decimalsOf(mode);
    // The mode's decimals widen the fields of the forces and the shares.
    const auto modeField = [D](TableField f) { return D > 0 ? tf::widened(f) : f; };
    const auto right = [](std::u16string_view text, TableField f) {
        return AlignRight(text, u" ", f.width) + Blanks(f.pad);
    };
    const auto centre = [](std::u16string_view text, TableField f) {
        return AlignCentre(text, u" ", f.width) + Blanks(f.pad);
    };
    const auto fields = SummaryFields(n, typed, pile, r, mode, sep);

    std::u16string row;
    row.reserve(200);
    // The pile name is left-aligned in six characters after three blanks, ahead of the fixed-width
    // fields.
    row += Blanks(3) + AlignLeft(fields[0], u" ", 6) + Blanks(2);
    row += centre(fields[1], tf::kind);
    row += right(fields[2], tf::input);
    row += right(fields[3], tf::input);
    row += right(fields[4], tf::input);
    row += centre(fields[5], tf::mark);
    row += right(fields[6], tf::input);
    row += right(fields[7], tf::input);
    row += right(fields[8], tf::coefficient);
    row += right(fields[9], modeField(tf::force));
    row += right(fields[10], modeField(tf::share));
    row += right(fields[11], tf::coefficient);
    row += right(fields[12], modeField(tf::force));
    row += right(fields[13], modeField(tf::share));
    row += right(fields[14], modeField(tf::force));
    row += right(fields[15], tf::input);
    row += right(fields[16], modeField(tf::design));
    return row;
}

Lines SummaryFooter(std::u16string_view timeText) {
    // The footer has four lines: a dash rule, the code note, an '=' rule and the time line.
    // AppendSummaryRow and RunRecord remove or skip kSummaryFooterLines lines as this footer, so
    // the two counts must agree.
    return {repeated(u'-', kTableWidth), u" 注: 采用《港口工程桩基规范》(JTS 167-4-2012)公式计算",
            repeated(u'=', kTableWidth), std::u16string(kTimeLabel) + std::u16string(timeText)};
}

void AppendSummaryRow(Lines& table, int n, const TypedInputs& typed, const PileCase& pile, const PileResult& result,
                      PrecisionMode mode, std::u16string_view timeText, char16_t sep) {
    // Pile 1 starts the table with the header. Each later pile first removes the previous footer,
    // so its row follows the last row and a single footer with the new time ends the table.
    if (n == 1) {
        Lines header = SummaryHeader();
        table.insert(table.end(), header.begin(), header.end());
    } else {
        for (std::size_t k = 0; k < kSummaryFooterLines && !table.empty(); ++k) table.pop_back();
    }
    table.push_back(SummaryRow(n, typed, pile, result, mode, sep));
    Lines footer = SummaryFooter(timeText);
    table.insert(table.end(), footer.begin(), footer.end());
}

}  // namespace pilecalc
