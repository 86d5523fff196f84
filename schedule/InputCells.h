// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cells of a schedule as a file holds them, before any column has a meaning:
// a CSV file gives texts only, a workbook's sheet texts, numbers, booleans and the
// cells that hold no usable value (a formula without its computed value, an error
// such as #DIV/0!).
#include <cstddef>
#include <string>
#include <vector>

namespace pilecalc::schedule {

struct InputCell {
    enum class Kind { Empty, Text, Number, Boolean, Bad };
    Kind kind = Kind::Empty;
    std::u16string text;  // Text: as written; Boolean: "TRUE"/"FALSE"; Bad: "=formula" or the error value
    double number = 0.0;  // Number: the value the cell holds
};

struct InputRow {
    int number = 0;                // 1-based row as a spreadsheet program shows it (the CSV record's number)
    std::vector<InputCell> cells;  // column A first; missing trailing cells are empty
};

using InputRows = std::vector<InputRow>;

// A schedule holds at most this many cells, counting each row once, the empty cells
// left of a value and the padding of short rows to the widest one. A real schedule has
// thousands; a small hostile file that names a far corner cell on every row, or a CSV
// of nothing but commas, must be refused rather than claim gigabytes of memory.
// The readers take the limit as an argument (tests lower it); the files use this one.
inline constexpr std::size_t kMaxScheduleCells = 3'000'000;
inline constexpr char16_t kScheduleTooLarge[] = u"桩位表过大（超过 300 万个单元格）";

// True when no cell of the row holds anything.
bool isBlankRow(const InputRow& row);

}  // namespace pilecalc::schedule
