// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A saved session's piles brought back: each pile as it was typed goes again through the
// checks of the compute operation, the engine and the run record's record step with its
// own precision mode, name and time text, so the book and the table come out line for
// line as the session that kept them had them. Shared by the desktop's project files and
// the browser edition, which both keep piles typed, never as computed figures.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/NumberFormat.h"
#include "engine/PileCase.h"
#include "reports/RunRecord.h"

namespace pilecalc {

// One recorded pile as its record step saw it.
struct SavedPile {
    PileInputTexts inputs;                 // the six inputs as typed; the reduction text even when the box is clear
    PrecisionMode mode = kStartPrecision;  // display precision at its record step
    // The name the reports give it: "ZH" and its place (the record numbers piles 1, 2, ...
    // in order), or the 桩号 it was imported under from a pile schedule.
    std::u16string name;
    std::u16string time;  // timeText of its record step, as both time lines showed it
};

bool sameInputs(const PileInputTexts& a, const PileInputTexts& b);
bool operator==(const SavedPile& a, const SavedPile& b);

// Why pile number `number` (from 1) cannot be brought back as it stands: its name is
// empty or cannot stand in a report line, or its time text would break the line.
// Empty when it can.
std::u16string savedPileFault(std::size_t number, const SavedPile& pile);

struct PileReplay {
    std::optional<RunRecord> record;
    std::u16string error;  // "第 n 根桩（name）：<the check's message>" when a pile fails
};

// Records every pile again. reportsTime is the time the last lines showed: the last
// record step's, or after a delete-last the deleted pile's. A pile whose inputs fail
// the checks stops the replay with its number and the check's message.
PileReplay replaySavedPiles(const std::vector<SavedPile>& piles, std::u16string_view reportsTime,
                            char16_t decimalSeparator);

// The record's piles as a saved session keeps them: a numbered pile named "ZH" and its place.
std::vector<SavedPile> savedPilesOf(const RunRecord& record);

// The time the last lines of the record's texts show; empty without piles.
std::u16string reportsTimeOf(const RunRecord& record);

}  // namespace pilecalc
