// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/ScheduleResults.h"

#include "engine/ResultDisplay.h"
#include "reports/ReportFormat.h"

namespace pilecalc::schedule {
namespace {

// The share between a label's brackets, "侧阻力Qcs(kN) [ 28% ]" -> "28%"; empty when the
// label is the plain caption (no share exists).
std::u16string shareOfLabel(const std::u16string& label) {
    // For "侧阻力Qcs(kN) [ 28% ]", open points at " [ ", and the substring runs from open+3 up to the
    // final " ]", giving "28%". The first " [ " is the one used.
    const auto open = label.find(u" [ ");
    if (open == std::u16string::npos || !label.ends_with(u" ]")) return {};
    return label.substr(open + 3, label.size() - 2 - (open + 3));
}

}  // namespace

// A row that failed its checks keeps its own message and column. A row whose figures cannot be
// printed gets the out-of-range message, with no column to blame.
RowOutcome computeRow(const ScheduleRow& row) {
    RowOutcome out;
    if (!row.ok()) {
        out.status = row.failure;
        out.statusColumn = row.failureColumn;
        return out;
    }
    out.result = computePile(row.reading.pile);
    if (!isPrintable(out.result)) {
        out.status = messages::resultOutOfRange;
        return out;
    }
    out.computed = true;
    return out;
}

// Only computed rows take a running number, so rows that are ok, failed and ok get pile numbers 1,
// 0 and 2, shown as ZH1, blank and ZH2. The results hold a pointer to schedule, not a copy.
ScheduleResults computeSchedule(const Schedule& schedule, PrecisionMode mode, char16_t sep) {
    ScheduleResults results;
    results.schedule = &schedule;
    results.mode = mode;
    results.decimalSeparator = sep;
    results.outcomes.reserve(schedule.rows.size());
    for (const ScheduleRow& row : schedule.rows) {
        RowOutcome outcome = computeRow(row);
        if (outcome.computed) {
            outcome.pileNumber = ++results.computedCount;
        } else {
            ++results.failedCount;
        }
        results.outcomes.push_back(std::move(outcome));
    }
    return results;
}

std::vector<std::u16string> resultHeaders(const Schedule& schedule) {
    std::vector<std::u16string> headers;
    if (!schedule.hasColumn(ColumnRole::Pile)) headers.emplace_back(u"桩号");
    for (const ScheduleColumn& c : schedule.columns) headers.push_back(c.header);
    for (const char16_t* h : kResultHeaders) headers.emplace_back(h);
    return headers;
}

std::u16string rowFailureText(const ScheduleResults& results, std::size_t row) {
    const RowOutcome& outcome = results.outcomes[row];
    const int number = results.schedule->rows[row].rowNumber;
    // A negative row number is clamped to 0 before it becomes the unsigned argument of
    // formatInteger.
    std::u16string text = u"第 " + formatInteger(static_cast<std::uint64_t>(number < 0 ? 0 : number)) + u" 行";
    if (!outcome.statusColumn.empty()) text += u"（列“" + outcome.statusColumn + u"”）";
    return text + u"：" + outcome.status;
}

std::vector<std::u16string> resultRowTexts(const ScheduleResults& results, std::size_t index) {
    const Schedule& schedule = *results.schedule;
    const ScheduleRow& row = schedule.rows[index];
    const RowOutcome& outcome = results.outcomes[index];
    std::vector<std::u16string> texts;
    // The extra slot is for the generated 桩号 column.
    texts.reserve(schedule.columns.size() + std::size(kResultHeaders) + 1);
    if (!schedule.hasColumn(ColumnRole::Pile))
        texts.push_back(outcome.computed ? reportformat::pileName(outcome.pileNumber) : std::u16string());
    for (const InputCell& cell : row.cells) texts.push_back(cellText(cell));
    // A row that was not computed still fills all eleven result columns: ten empty texts, then the
    // status.
    if (!outcome.computed) {
        texts.resize(texts.size() + std::size(kResultHeaders) - 1);
        texts.push_back(outcome.status);
        return texts;
    }
    const PileResult& r = outcome.result;
    const char16_t sep = results.decimalSeparator;
    // resultTexts keeps Qcd at index 5 and the two share labels at 6 and 7, which is why they are
    // appended out of order here.
    const std::array<ShownText, 8> shown = resultTexts(r, results.mode, sep);
    texts.push_back(r.hardness);
    // hr/d as the summary table and the book show it.
    texts.push_back(FormatFixed(r.ratio, reportformat::kInputPrecision, 2, sep));
    for (std::size_t i = 0; i < 5; ++i) texts.push_back(shown[i].text);  // ζs, ζp, Qcs, Qcp, Qck
    texts.push_back(shareOfLabel(shown[6].text));
    texts.push_back(shareOfLabel(shown[7].text));
    texts.push_back(shown[5].text);  // Qcd
    // A computed row's 状态 column is left empty.
    texts.emplace_back();
    return texts;
}

// Rows are built on demand by the lambda, which captures results by reference; the table must not
// be used after results or its schedule are gone.
SheetTable resultsSheet(const ScheduleResults& results) {
    SheetTable table;
    table.name = u"计算结果";
    table.headers = resultHeaders(*results.schedule);
    table.rowCount = results.outcomes.size();
    // When a 桩号 column is prepended, the carried cells shift right by one.
    const std::size_t carriedFirst = results.schedule->hasColumn(ColumnRole::Pile) ? 0 : 1;
    const std::size_t carriedEnd = carriedFirst + results.schedule->columns.size();
    table.row = [&results, carriedFirst, carriedEnd](std::size_t index, std::vector<SheetCell>& cells) {
        const std::vector<std::u16string> texts = resultRowTexts(results, index);
        const ScheduleRow& row = results.schedule->rows[index];
        cells.resize(texts.size());
        for (std::size_t c = 0; c < texts.size(); ++c) {
            SheetCell& cell = cells[c];
            cell = SheetCell{};
            if (c >= carriedFirst && c < carriedEnd) {
                // A carried cell keeps its kind: a number stays the number it was, a text stays text.
                const InputCell& input = row.cells[c - carriedFirst];
                if (input.kind == InputCell::Kind::Number) {
                    // The text comes from to_chars, which always writes '.', hence this separator.
                    // The stored value is then overwritten with the exact double, so nothing is
                    // lost through the text.
                    cell = sheetCell(texts[c], u'.');
                    if (cell.kind != SheetCell::Kind::Number) {
                        cell.kind = SheetCell::Kind::Number;
                        cell.format = "General";
                    }
                    cell.value = input.number;
                } else if (!texts[c].empty()) {
                    cell.kind = SheetCell::Kind::Text;
                    cell.text = texts[c];
                }
            } else if (c + 1 == texts.size() || c + std::size(kResultHeaders) == texts.size() || c < carriedFirst) {
                // 状态, 岩石坚硬程度 and the pile's name are words.
                if (!texts[c].empty()) {
                    cell.kind = SheetCell::Kind::Text;
                    cell.text = texts[c];
                }
            } else {
                // The figures were formatted with the locale's separator, so they are read back
                // with that same separator.
                cell = sheetCell(texts[c], results.decimalSeparator);
            }
        }
    };
    return table;
}

SheetTable templateSheet() {
    SheetTable table;
    table.name = u"桩位表";
    // The headers use the Chinese names from kRoles, so a filled-in template reads back with every
    // role found; 备注 has role Other and is carried through.
    table.headers = {u"桩号", u"桩径", u"嵌岩深度", u"岩石强度", u"折减系数", u"γcR", u"备注"};
    table.rowCount = 1;
    // The window's start pile: d 1000 mm, hr 1.0d, frk 25 MPa, weathered with 0.70, γcR 1.80.
    table.row = [](std::size_t, std::vector<SheetCell>& cells) {
        const auto number = [](double value, const char* format) {
            SheetCell c;
            c.kind = SheetCell::Kind::Number;
            c.value = value;
            c.format = format;
            return c;
        };
        const auto text = [](std::u16string t) {
            SheetCell c;
            c.kind = SheetCell::Kind::Text;
            c.text = std::move(t);
            return c;
        };
        // Writing "1.0d" as text shows the multiple-of-d form for hr. Giving 折减系数 a number makes
        // the example pile weathered with factor 0.70.
        cells = {text(u"ZH1"),
                 number(1000, "0"),
                 text(u"1.0d"),
                 number(25, "0"),
                 number(0.7, "0.00"),
                 number(1.8, "0.00"),
                 text(u"嵌岩深度可写毫米数或桩径的倍数（如 1.5d）；折减系数留空或写“否”表示不在中风化岩中")};
    };
    return table;
}

}  // namespace pilecalc::schedule
