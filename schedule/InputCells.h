// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cells of a schedule as a file holds them, before any column has a meaning:
// a CSV file gives texts only, a workbook's sheet texts, numbers, booleans and the
// cells that hold no usable value (a formula without its computed value, an error
// such as #DIV/0!).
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

// True when no cell of the row holds anything.
bool isBlankRow(const InputRow& row);

}  // namespace pilecalc::schedule
