// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimisation/QcdSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace pilecalc {
namespace {

// Marks an hr or frk value not yet met in the list; seriesOfValue starts filled with it.
constexpr std::uint32_t kNoSeries = std::numeric_limits<std::uint32_t>::max();

// Series of each row by the text of one column (hr or frk), the text made once per
// enumerated value; two values with the same text share a series. False when
// `stopAtSecond` and a second series appears.
bool groupBy(const ResultList& list, bool byDepth, bool stopAtSecond, QcdChartRows& out) {
    // The context is dereferenced without a check; qcdChartRows calls this only for a non-empty
    // list.
    const RunContext& ctx = *list.context();
    const std::size_t values = byDepth ? ctx.hrValues().size() : ctx.frkValues().size();
    // Indexed by the value's position from indexesOf, so each value's text is made and looked up
    // once, not once per row.
    std::vector<std::uint32_t> seriesOfValue(values, kNoSeries);
    std::map<std::u16string, std::uint32_t> seriesOfText;
    out.names.clear();
    out.series.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CombinationIndexes at = ctx.indexesOf(list.row(i).number - 1);
        const std::size_t value = byDepth ? at.hr : at.frk;
        std::uint32_t& series = seriesOfValue[value];
        if (series == kNoSeries) {
            const std::u16string text = byDepth ? ctx.hrText(value) : ctx.frkText(value);
            // try_emplace keeps the first index given to a text, so two values with the same text
            // land in one series. The next index is names.size() because a name is pushed for each
            // newly added text.
            auto [it, added] = seriesOfText.try_emplace(text, static_cast<std::uint32_t>(out.names.size()));
            if (added) {
                // Returning here leaves `out` half filled; the next groupBy clears names and
                // overwrites every entry of series.
                if (stopAtSecond && !out.names.empty()) return false;
                // An hr text ending in 'd' is shown without a unit: "1.5d" becomes "hr = 1.5d",
                // while "3000" becomes "hr = 3000 mm".
                if (byDepth)
                    out.names.push_back(u"hr = " + text + (!text.empty() && text.back() == u'd' ? u"" : u" mm"));
                else
                    out.names.push_back(u"frk = " + text + u" MPa");
            }
            series = it->second;
        }
        out.series[i] = series;
    }
    return true;
}

}  // namespace

// The series of each row are settled first, then d and Qcd are copied from each row's keys and
// their ranges taken.
QcdChartRows qcdChartRows(const ResultList& list) {
    QcdChartRows out;
    if (list.empty()) return out;
    // A series per hr; one hr alone gives a series per frk instead.
    if (groupBy(list, true, true, out))
        groupBy(list, false, false, out);
    else
        groupBy(list, true, false, out);
    out.d.resize(list.size());
    out.Qcd.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        out.d[i] = list.row(i).dKey;
        out.Qcd[i] = list.row(i).QcdKey;
    }
    // The list is non-empty here, so both iterators can be dereferenced.
    const auto [dMin, dMax] = std::minmax_element(out.d.begin(), out.d.end());
    const auto [QcdMin, QcdMax] = std::minmax_element(out.Qcd.begin(), out.Qcd.end());
    out.dMin = *dMin;
    out.dMax = *dMax;
    out.QcdMin = *QcdMin;
    out.QcdMax = *QcdMax;
    return out;
}

std::vector<std::vector<std::uint32_t>> rowsToDraw(const QcdChartRows& rows, const PlotPixels& plot,
                                                   const std::atomic<bool>* cancel) {
    const std::size_t seriesCount = rows.names.size();
    // A zero or reversed range would divide by zero in x() and y(), so the result is one empty
    // vector per series.
    if (seriesCount == 0 || plot.width <= 0 || plot.height <= 0 || !(plot.dMax > plot.dMin) ||
        !(plot.QcdMax > plot.QcdMin))
        return std::vector<std::vector<std::uint32_t>>(seriesCount);

    // The rows of each series in list order (a counting sort), then one pass per series
    // over a bitmap of the plot's pixels.
    std::vector<std::size_t> start(seriesCount + 1, 0);
    // Counting sort: start[s + 1] first counts the rows of series s, and the prefix sums make
    // start[s] its first slot. For series {1, 0, 1}, start becomes [0, 1, 3] and order becomes [1,
    // 0, 2].
    for (std::uint32_t s : rows.series) ++start[s + 1];
    for (std::size_t s = 0; s < seriesCount; ++s) start[s + 1] += start[s];
    std::vector<std::uint32_t> order(rows.size());
    {
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < rows.size(); ++i) order[next[rows.series[i]]++] = static_cast<std::uint32_t>(i);
    }

    const auto width = static_cast<std::size_t>(plot.width);
    const auto height = static_cast<std::size_t>(plot.height);
    // One bit per pixel, rounded up to whole 64-bit words. The bitmap is cleared for each series,
    // so different series on one pixel are all drawn.
    std::vector<std::uint64_t> taken((width * height + 63) / 64);
    std::vector<std::vector<std::uint32_t>> out(seriesCount);
    for (std::size_t s = 0; s < seriesCount; ++s) {
        // Checked once per series, so cancelling waits for at most one series' pass.
        if (cancel && cancel->load(std::memory_order_relaxed)) return {};
        std::fill(taken.begin(), taken.end(), 0);
        for (std::size_t k = start[s]; k < start[s + 1]; ++k) {
            const std::uint32_t i = order[k];
            // floor comes before the range test, so a position such as -0.3 becomes -1 and is
            // skipped instead of landing on pixel 0.
            const double x = std::floor(plot.x(rows.d[i]));
            const double y = std::floor(plot.y(rows.Qcd[i]));
            // A NaN position fails every comparison and is skipped as well.
            if (!(x >= 0 && y >= 0 && x < plot.width && y < plot.height)) continue;
            const std::size_t pixel = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
            std::uint64_t& word = taken[pixel / 64];
            const std::uint64_t bit = std::uint64_t{1} << (pixel % 64);
            if (word & bit) continue;
            word |= bit;
            out[s].push_back(i);
        }
    }
    return out;
}

}  // namespace pilecalc
