// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A schedule computed pile by pile: the schedule's own columns, then the results as
// the window shows them at one precision mode. A row that failed a check, or whose
// figures overflow, keeps its place with its message in 状态 and the result columns
// left empty.
#include <string>
#include <vector>

#include "engine/NumberFormat.h"
#include "engine/PileResult.h"
#include "reports/SheetTable.h"
#include "schedule/Schedule.h"

namespace pilecalc::schedule {

struct RowOutcome {
    PileResult result;            // meaningful when computed
    bool computed = false;        // passed every check and its figures are printable
    std::u16string status;        // "" or the failure message
    std::u16string statusColumn;  // the column of the failing input, empty when none is to blame
    int pileNumber = 0;           // the computed piles' running number (ZH1, ZH2, ...); 0 when failed
};

struct ScheduleResults {
    const Schedule* schedule = nullptr;  // must outlive the results
    PrecisionMode mode = kStartPrecision;
    char16_t decimalSeparator = u'.';
    std::vector<RowOutcome> outcomes;  // one per schedule row
    int computedCount = 0;
    int failedCount = 0;
};

// The columns after the schedule's own.
inline constexpr const char16_t* kResultHeaders[] = {u"岩石坚硬程度", u"hr/d",    u"ζs",      u"ζp",
                                                     u"Qcs(kN)",      u"Qcp(kN)", u"Qck(kN)", u"侧阻占比",
                                                     u"端阻占比",     u"Qcd(kN)", u"状态"};

// Computes one checked row.
RowOutcome computeRow(const ScheduleRow& row);

ScheduleResults computeSchedule(const Schedule& schedule, PrecisionMode mode, char16_t decimalSeparator);

// The header of the results: "桩号" first when the schedule names no piles (the
// computed ones are then numbered as the window numbers them), the schedule's
// columns, then kResultHeaders.
std::vector<std::u16string> resultHeaders(const Schedule& schedule);

// A row that was not computed, as the command line and the window's import list it:
// "第 5 行（列“岩石强度”）：岩石单轴抗压强度有错", or "第 5 行：<message>" when no one
// column is to blame. Row numbers are the file's own.
std::u16string rowFailureText(const ScheduleResults& results, std::size_t row);

// The texts of one result row under resultHeaders().
std::vector<std::u16string> resultRowTexts(const ScheduleResults& results, std::size_t row);

// The results as a workbook table: figures as numbers in the format that shows the
// window's digits, everything else as text.
SheetTable resultsSheet(const ScheduleResults& results);

// A schedule to fill in: the header row and one example pile.
SheetTable templateSheet();

}  // namespace pilecalc::schedule
