// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The points of the Qcd chart of a result list: Qcd (kN, as the list shows it)
// against d (mm), one series per socket depth hr, or per rock strength frk when
// every pile of the list has the same hr. A chart of two million piles cannot
// show more points than its plot has pixels: of the piles of one series that
// fall on the same pixel only the first in list order is drawn, and each drawn
// point keeps its pile's row, so a click on it finds the pile again in the list
// it was charted from.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "optimisation/ResultList.h"

namespace pilecalc {

// The chart's rows: series, d and Qcd of each row of the list.
struct QcdChartRows {
    std::vector<std::u16string> names;  // "hr = 1.5d", "hr = 3000 mm" or "frk = 30.00 MPa", by first appearance
    std::vector<std::uint32_t> series;  // series of each row
    std::vector<double> d;              // mm, the d cell read back as a number
    std::vector<double> Qcd;            // kN, the Qcd cell read back as a number
    double dMin = 0.0, dMax = 0.0;      // over every row; all 0 for an empty list
    double QcdMin = 0.0, QcdMax = 0.0;
    std::size_t size() const { return d.size(); }
};

// Reads the list once; safe on any thread while nobody changes the list.
QcdChartRows qcdChartRows(const ResultList& list);

// The plot the points go to: the axes' ranges and the plot's size in pixels. A
// value maps to the pixel its position falls in; d grows to the right, Qcd upwards.
struct PlotPixels {
    double dMin = 0.0, dMax = 1.0;
    double QcdMin = 0.0, QcdMax = 1.0;
    int width = 1, height = 1;
    // Position of a value in pixels from the plot's left and top edges.
    double x(double dValue) const { return (dValue - dMin) / (dMax - dMin) * width; }
    double y(double QcdValue) const { return (QcdMax - QcdValue) / (QcdMax - QcdMin) * height; }
};

// The rows to draw, per series and in list order: of the rows of a series on the
// same pixel only the first. Rows outside the plot are left out. Returns no series
// at all when `cancel` becomes true before the end.
std::vector<std::vector<std::uint32_t>> rowsToDraw(const QcdChartRows& rows, const PlotPixels& plot,
                                                   const std::atomic<bool>* cancel = nullptr);

}  // namespace pilecalc
