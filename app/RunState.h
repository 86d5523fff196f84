// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window's layers share for the whole run. The shell (MainWindow) owns it and
// hands each layer a reference: the main layer records piles into it, the results viewer
// shows and deletes them, the optimisation layer switches the mode and keeps the sort
// states. Nothing else of one layer is visible to another.
#include <QDateTime>
#include <functional>

#include "app/WindowState.h"
#include "optimisation/ResultSorting.h"
#include "reports/RunRecord.h"

namespace pilecalc::app {

struct RunState {
    RunRecord record;  // the calculation book and the summary table, with their unsaved marks
    OptimisationMode optimisationMode = OptimisationMode::Off;
    SortState sort;                    // dOrder and QcdOrder: one pair serves both result lists
    std::function<QDateTime()> clock;  // local time of a record step or a save

    // The state the creation handler starts from.
    void reset() {
        record = {};
        optimisationMode = OptimisationMode::Off;
        sort = {};
    }
};

// Decimal separator of the default locale, used for every reading and writing of numbers.
char16_t decimalSeparator();

}  // namespace pilecalc::app
