// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimisation/ListSheet.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/NumberFormat.h"
#include "optimisation/KeptTexts.h"
#include "optimisation/ListFileLines.h"
#include "reports/ReportFormat.h"

namespace pilecalc {
namespace {

// Value texts are kept per position only for lists of ordinary size.
constexpr std::size_t kMaxKeptValues = 1 << 16;
constexpr std::size_t kMaxKeptPairs = 1 << 18;

// The rows of one writing thread: each cell's text is made once, the texts that repeat
// (d, hr and frk of each value, hr/d of each pair, the coefficients, the settings) are
// laid out on first use and kept; the forces and shares are made with the list file's
// exact integer arithmetic. The texts are those of ResultList::cell().
class ListRows {
  public:
    explicit ListRows(const ResultList& list)
        : m_list(list),
          m_ctx(*list.context()),
          m_sep(m_ctx.separator()),
          m_mode(m_ctx.mode()),
          m_d(m_ctx.dValues().size(), kMaxKeptValues),
          m_hr(m_ctx.hrValues().size(), kMaxKeptValues),
          m_frk(m_ctx.frkValues().size(), kMaxKeptValues),
          m_pairs(m_ctx.dValues().size() * m_ctx.hrValues().size(), kMaxKeptPairs) {
        m_digits = formatInteger(list.size() == 0 ? 1 : list.size()).size();
        const BatchSettings& s = m_ctx.settings();
        m_weathered = s.weathered ? u"是" : u"否";
        m_reduction = s.weathered ? s.reduction : u"1.00";
        m_gammaCR = s.gammaCR;
    }

    void row(std::size_t index, std::vector<SheetCell>& cells) {
        const ResultRow& r = m_list.row(index);
        const CombinationIndexes at = m_ctx.indexesOf(r.number - 1);
        cells.resize(kResultColumns);
        const auto cell = [&](int column, std::u16string_view text) {
            sheetCellInto(text, m_sep, cells[static_cast<std::size_t>(column)]);
        };
        pileName(index + 1);
        cell(resultColumn::number, m_text);
        cell(resultColumn::d, m_d.get(at.d, [&] { return m_ctx.dText(at.d); }));
        cell(resultColumn::hr, m_hr.get(at.hr, [&] { return m_ctx.hrText(at.hr); }));
        cell(resultColumn::frk, m_frk.get(at.frk, [&] { return m_ctx.frkText(at.frk); }));
        cell(resultColumn::weathered, m_weathered);
        cell(resultColumn::reduction, m_reduction);
        cell(resultColumn::hrPerD, m_pairs.get(at.d * m_ctx.hrValues().size() + at.hr,
                                               [&] { return FormatFixed(m_ctx.hrPerD(at), 15, 2, m_sep); }));
        cell(resultColumn::zetaS, coefficient(r.zetaS));
        cell(resultColumn::zetaP, coefficient(r.zetaP));
        std::u16string& Qcs = m_force[0];
        std::u16string& Qcp = m_force[1];
        std::u16string& Qck = m_force[2];
        std::u16string& Qcd = m_force[3];
        for (std::u16string& text : m_force) text.clear();
        appendForce(Qcs, r.Qcs, m_mode, m_sep);
        appendForce(Qcp, r.Qcp, m_mode, m_sep);
        appendForce(Qck, r.Qck, m_mode, m_sep);
        appendForce(Qcd, r.Qcd, m_mode, m_sep);
        cell(resultColumn::Qcd, Qcd);
        cell(resultColumn::Qcs, Qcs);
        cell(resultColumn::Qcp, Qcp);
        cell(resultColumn::Qck, Qck);
        m_text.clear();
        appendShareText(m_text, Qcs, Qck, m_sep);
        cell(resultColumn::sideShare, m_text);
        m_text.clear();
        appendShareText(m_text, Qcp, Qck, m_sep);
        cell(resultColumn::endShare, m_text);
        cell(resultColumn::gammaCR, m_gammaCR);
        cell(resultColumn::remark, u"");
    }

  private:
    // "ZH-" and the number zero-filled to the digits of the list's size, into m_text.
    void pileName(std::size_t number) {
        char16_t digits[24];
        std::size_t n = 0;
        for (std::size_t v = number; v > 0 || n == 0; v /= 10) digits[n++] = static_cast<char16_t>(u'0' + v % 10);
        m_text.assign(u"ZH-");
        if (n < m_digits) m_text.append(m_digits - n, u'0');
        while (n > 0) m_text += digits[--n];
    }

    // FormatFixed(value, 7, 4): a list holds few distinct ζs and ζp.
    const std::u16string& coefficient(double value) {
        return m_coefficients.get(value, [&] { return FormatFixed(value, 7, 4, m_sep); });
    }

    const ResultList& m_list;
    const RunContext& m_ctx;
    char16_t m_sep;
    PrecisionMode m_mode;
    std::size_t m_digits = 1;
    std::u16string m_weathered;
    std::u16string m_reduction;
    std::u16string m_gammaCR;
    KeptTexts m_d;
    KeptTexts m_hr;
    KeptTexts m_frk;
    KeptTexts m_pairs;
    TextsByValue m_coefficients;
    std::array<std::u16string, 4> m_force;  // Qcs, Qcp, Qck, Qcd of the row, reused
    std::u16string m_text;
};

}  // namespace

SheetTable listSheet(const ResultList& list, std::u16string_view name, Lines notes) {
    SheetTable table;
    table.name = std::u16string(name);
    for (int c = 0; c < kResultColumns; ++c) table.headers.push_back(sheetCell(resultColumnHeader(c), u'.').text);
    table.rowCount = list.size();
    table.notes = std::move(notes);
    if (!list.context()) return table;  // a list without a run has no rows
    table.row = [&list](std::size_t i, std::vector<SheetCell>& cells) { ListRows(list).row(i, cells); };
    table.rowMaker = [&list]() -> SheetRow {
        auto rows = std::make_shared<ListRows>(list);
        return [rows](std::size_t i, std::vector<SheetCell>& cells) { rows->row(i, cells); };
    };
    return table;
}

}  // namespace pilecalc
