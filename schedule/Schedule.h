// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A pile schedule (桩位表): one pile per row, the first non-blank row naming the
// columns. Each input cell becomes the text the window's input would hold and goes
// through the window's own reading and checks (readPileCase), so a schedule row and
// a pile typed into the window pass or fail alike, with the same message.
//
// Columns are found by name, Chinese or English, in any order; case and blanks do not
// count, nor a unit in brackets after the name ("桩径(mm)"):
//   桩号 / pile       the pile's name (optional)
//   桩径 / d          mm (required)
//   嵌岩深度 / hr      mm, or a multiple of d such as "1.5d" (required)
//   岩石强度 / frk     MPa (required)
//   折减系数 / reduction  empty, "否" or "no": not in moderately weathered rock; else the
//                     factor (optional: without the column no pile is weathered)
//   γcR / gamma       partial resistance factor (optional, "1.80" when absent or empty)
// Every other column is carried through unchanged.
//
// A number cell of a workbook stands for the shortest text that reads back as exactly
// its number ("1000", "0.7"), so the check sees the number the cell holds.
#include <QString>
#include <string>
#include <vector>

#include "engine/PileCase.h"
#include "schedule/InputCells.h"

namespace pilecalc::schedule {

enum class ColumnRole { Other, Pile, D, Hr, Frk, Reduction, Gamma };

struct ScheduleColumn {
    std::u16string header;  // as the file writes it
    ColumnRole role = ColumnRole::Other;
};

// One pile of the schedule, read and checked.
struct ScheduleRow {
    int rowNumber = 0;             // the row as the file numbers it
    std::vector<InputCell> cells;  // one per schedule column, as read
    std::u16string name;           // the 桩号 cell without its padding blanks; empty without that column
    PileInputTexts inputs;         // what the window's six inputs would hold
    PileReading reading;           // the window's reading and checks of those inputs
    std::u16string failure;        // message of the first failing input; empty when every check passed
    std::u16string failureColumn;  // header of the column that holds that input
    bool ok() const { return failure.empty(); }
};

struct Schedule {
    std::vector<ScheduleColumn> columns;
    std::vector<ScheduleRow> rows;
    std::u16string error;     // why the schedule cannot be used at all; empty when read
    std::u16string encoding;  // a CSV file's character set as detected; empty for a workbook
    bool ok() const { return error.empty(); }
    bool hasColumn(ColumnRole role) const;
};

// The message of a row whose 桩号 cell has no usable value (a formula without its
// computed value, an error value): the pile cannot be named, so it is not computed.
inline constexpr char16_t kPileNameUnreadable[] = u"桩号单元格没有可用的值";

// The text of a cell as a carried-through column and the diagnostics show it.
std::u16string cellText(const InputCell& cell);

// The role a header names, Other when none.
ColumnRole roleOfHeader(std::u16string_view header);

// The rows of a sheet as a schedule; decimalSeparator is the locale's, as the window
// passes it to the checks.
// A schedule whose rows, padded to the widest, would pass cellLimit is refused
// (kScheduleTooLarge).
Schedule readSchedule(const InputRows& rows, char16_t decimalSeparator, std::size_t cellLimit = kMaxScheduleCells);

// A .xlsx (first sheet) or .csv file, by its extension.
Schedule readScheduleFile(const QString& path, char16_t decimalSeparator);

}  // namespace pilecalc::schedule
