// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts the main layer shows for a computed pile: the six output fields and the
// two share labels at a precision mode, and what the status line holds when every
// check passed. The window, the schedule results and the command line all take them
// from here, so a figure never reads differently between them.
#include <array>
#include <string>

#include "engine/NumberFormat.h"
#include "engine/PileCase.h"
#include "engine/PileResult.h"

namespace pilecalc {

struct ShownText {
    const char* control;  // the design's control name, "edt_Qrs"
    std::u16string text;
};

// edt_kesais, edt_kesaip, edt_Qrs, edt_Qrp, edt_Qrk, edt_ra, lb_Qrs, lb_Qrp in that order.
std::array<ShownText, 8> resultTexts(const PileResult& result, PrecisionMode mode, char16_t decimalSeparator);

// The status line after a reading that passed: the γcR hint when raised, else the
// low-strength hint when raised, else the rock's hardness class.
std::u16string passedStatusText(const PileReading& reading);

}  // namespace pilecalc
