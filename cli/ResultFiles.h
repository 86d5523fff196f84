// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files of a computed schedule and the schedule template, each written with the
// safe replacement: the file appears complete under its name or not at all, and an
// earlier file of that name stays as it was when the write fails.
//
// A results table (.csv) is UTF-8 with a byte-order mark and CR LF line ends: Excel
// on a Chinese Windows reads a CSV without a mark in the ANSI code page (GBK) and
// garbles UTF-8, with the mark it opens the Chinese headers and texts correctly, and
// CR LF is what it writes itself. Fields holding a comma, a quote or a line break are
// quoted, quotes doubled.
#include <QString>
#include <functional>
#include <string>

#include "reports/SheetTable.h"
#include "schedule/ScheduleResults.h"

namespace pilecalc::cli {

// Called with the rows written so far and the total while a long file is written.
using RowProgress = std::function<void(std::size_t written, std::size_t total)>;

// .xlsx or .csv by the path's extension; an empty text, or the reason it failed.
std::u16string writeResultsFile(const QString& path, const schedule::ScheduleResults& results,
                                const RowProgress& progress = {});

// The template workbook (.xlsx) the window offers: header row and one example pile.
std::u16string writeScheduleTemplate(const QString& path);

}  // namespace pilecalc::cli
