// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The points of the Qcd chart of a result list: Qcd (kN, as the list shows it)
// against d (mm), one series per socket depth hr, or per rock strength frk when
// every pile of the list has the same hr. Each point remembers its pile's row,
// so a click on it finds the pile again in the list it was charted from.
#include <cstdint>
#include <string>
#include <vector>

#include "optimisation/ResultList.h"

namespace pilecalc {

struct QcdPoint {
    double d = 0.0;       // mm, the d cell read back as a number
    double Qcd = 0.0;     // kN, the Qcd cell read back as a number
    std::size_t row = 0;  // the pile's row in the charted list
};

struct QcdSeries {
    std::u16string name;           // "hr = 1.5d", "hr = 3000 mm" or "frk = 30.00 MPa"
    std::vector<QcdPoint> points;  // in list order
};

// The series in the order their first pile appears in the list.
std::vector<QcdSeries> qcdSeries(const ResultList& list);

}  // namespace pilecalc
