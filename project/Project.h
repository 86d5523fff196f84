// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A project: everything of a session that an engineer expects to find again after
// closing the window. The piles are kept as they were typed (their texts, the box, the
// precision mode and the time of their record step), never as computed figures: opening
// computes every pile again through the record step, so the book and the table come
// back line for line, and a file cannot carry a figure the engine would not give.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/NumberFormat.h"
#include "engine/PileCase.h"
#include "reports/PileReplay.h"

namespace pilecalc::project {

// One recorded pile as its record step saw it (shared with the browser edition's projects).
using ProjectPile = SavedPile;

// The title block of the project, shown in the running head of printed reports.
struct ProjectInfo {
    std::u16string name;          // 工程名称
    std::u16string number;        // 工程编号
    std::u16string designer;      // 设计单位
    std::u16string stage;         // 设计阶段
    std::u16string calculatedBy;  // 计算
    std::u16string checkedBy;     // 校核
    std::u16string approvedBy;    // 审核
    std::u16string date;          // yyyy-MM-dd, or empty when none was given
    bool operator==(const ProjectInfo&) const = default;
};

inline constexpr int kRangesRows = 5;
inline constexpr int kRangesColumns = 5;
// The optimisation ranges grid, every cell as text: ranges[row][column].
using RangesCells = std::array<std::array<std::u16string, kRangesColumns>, kRangesRows>;

// A session's book and table take about 8 KB a pile, and the viewer as much again: a
// project of a whole port's piles fits many times over, a file made to exhaust memory
// does not. The schedule import keeps a session within it, so every session saves to
// a file that opens again.
inline constexpr std::size_t kMaxPiles = 50'000;
inline constexpr char16_t kTooManyPiles[] = u"工程最多 50000 根桩";

inline constexpr double kMinFontSize = 4.0;  // points: the viewer's track bar limits
inline constexpr double kMaxFontSize = 24.0;

struct Project {
    std::vector<ProjectPile> piles;  // in the order of their record steps
    // The time the last lines of the book and the table show: the last record step's,
    // or, after a delete-last, the time of the pile deleted (the time lines stay).
    std::u16string reportsTime;
    PileInputTexts screenInputs;                 // the inputs on screen
    PrecisionMode screenMode = kStartPrecision;  // the precision list on screen
    RangesCells ranges;
    bool listColumnsExpanded = false;  // the optimisation lists show all 17 columns ("折叠" on the toggle)
    double fontSize = 12.0;            // points: the viewer's font size
    ProjectInfo info;
    // The decimal separator the piles were typed and their reports written with; a
    // project reopened under another locale reads and writes its piles with it still.
    char16_t decimalSeparator = u'.';
};

bool operator==(const Project& a, const Project& b);

// "ZH" followed by the pile's number, as the reports name it.
std::u16string pileName(int number);

}  // namespace pilecalc::project
