// SPDX-License-Identifier: GPL-3.0-or-later
// The Qcd chart's rows: the series of each pile as the list names its hr (or frk), and
// the piles drawn for a plot of so many pixels: the first pile of a series on each pixel
// it covers, nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "optimisation/BatchRun.h"
#include "optimisation/QcdSeries.h"
#include "support/Utf.h"

namespace pilecalc {
namespace {

using test::toUtf8;

ResultList runGrid(const RangeCellTexts& cells) {
    const RangeReading reading = readRanges(cells, u'.');
    EXPECT_TRUE(reading.ok());
    BatchRun run(reading.ranges, BatchSettings{});
    run.step(~0ull);
    return run.takeRows();
}

// Every row's series is named after its own hr (or frk) cell; names come in the order
// their first pile appears; d and Qcd are the rows' keys.
void expectSeriesOfCells(const ResultList& list, int column, const std::u16string& prefix, const std::u16string& unit) {
    const QcdChartRows rows = qcdChartRows(list);
    ASSERT_EQ(rows.size(), list.size());
    std::vector<std::u16string> order;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::u16string cell = list.cell(i, column);
        const std::u16string name = prefix + cell + (cell.back() == u'd' ? u"" : unit);
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
        ASSERT_LT(rows.series[i], rows.names.size());
        EXPECT_EQ(toUtf8(rows.names[rows.series[i]]), toUtf8(name)) << "row " << i;
        EXPECT_EQ(rows.d[i], list.row(i).dKey);
        EXPECT_EQ(rows.Qcd[i], list.row(i).QcdKey);
    }
    EXPECT_EQ(rows.names, order);
}

TEST(QcdSeries, SeriesPerDepthOrPerStrengthWhenTheDepthIsFixed) {
    ResultList list = runGrid({{{u"1000", u"2000", u"500"}, {u"1.0d", u"3.0d", u"1.0d"}, {u"30", u"50", u"10"}}});
    expectSeriesOfCells(list, resultColumn::hr, u"hr = ", u" mm");
    list.sortAscending(SortKey::Qcd);
    list.reverse();
    expectSeriesOfCells(list, resultColumn::hr, u"hr = ", u" mm");
    expectSeriesOfCells(runGrid({{{u"1000", u"1200", u"100"}, {u"2500", u"3500", u"500"}, {u"30", u"30", u"1"}}}),
                        resultColumn::hr, u"hr = ", u" mm");
    const ResultList fixed =
        runGrid({{{u"1000", u"2000", u"500"}, {u"2.0d", u"2.0d", u"1.0d"}, {u"30", u"50", u"10"}}});
    expectSeriesOfCells(fixed, resultColumn::frk, u"frk = ", u" MPa");
    EXPECT_EQ(toUtf8(qcdChartRows(fixed).names.front()), "frk = 30.00 MPa");
    EXPECT_TRUE(qcdChartRows(ResultList()).names.empty());
}

// On a list of 6,000 piles and plots from a few dozen pixels to more than there are
// piles: per series the drawn rows lie on distinct pixels, each the first row of its
// series on that pixel, and every row of the series lies on a pixel so drawn.
TEST(QcdSeries, DrawsTheFirstRowOfEachPixelOfEachSeries) {
    ResultList list = runGrid({{{u"1000", u"1299", u"1"}, {u"1.0d", u"1.4d", u"0.1d"}, {u"30", u"33", u"1"}}});
    ASSERT_EQ(list.size(), 6000u);
    list.sortAscending(SortKey::Qcd);  // so that list order is not production order
    const QcdChartRows rows = qcdChartRows(list);
    std::size_t previous = 0;
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{8, 6}, {60, 40}, {600, 400}, {4000, 3000}}) {
        PlotPixels plot;
        plot.dMin = rows.dMin - 10;
        plot.dMax = rows.dMax + 10;
        plot.QcdMin = rows.QcdMin - 100;
        plot.QcdMax = rows.QcdMax + 100;
        plot.width = width;
        plot.height = height;
        const auto drawn = rowsToDraw(rows, plot);
        ASSERT_EQ(drawn.size(), rows.names.size());
        auto pixelOf = [&](std::uint32_t i) {
            return std::pair(std::floor(plot.x(rows.d[i])), std::floor(plot.y(rows.Qcd[i])));
        };
        std::size_t total = 0;
        for (std::size_t s = 0; s < drawn.size(); ++s) {
            std::map<std::pair<double, double>, std::uint32_t> first;  // first row of the series per pixel
            for (std::uint32_t i = 0; i < rows.size(); ++i)
                if (rows.series[i] == s) first.try_emplace(pixelOf(i), i);
            std::vector<std::uint32_t> expected;
            for (const auto& [pixel, row] : first) expected.push_back(row);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(drawn[s], expected) << width << " x " << height << ", series " << s;
            total += drawn[s].size();
        }
        EXPECT_GE(total, previous) << "more pixels never show fewer points";
        previous = total;
        if (width == 8) {
            EXPECT_LE(total, 8u * 6u * rows.names.size());
        }
    }
    EXPECT_EQ(previous, list.size()) << "a plot with a pixel for every pile draws every pile";
}

TEST(QcdSeries, LeavesOutRowsOffThePlotAndStopsWhenCancelled) {
    const QcdChartRows rows =
        qcdChartRows(runGrid({{{u"1000", u"2000", u"500"}, {u"1.0d", u"3.0d", u"1.0d"}, {u"30", u"50", u"10"}}}));
    PlotPixels plot;
    plot.dMin = 900;
    plot.dMax = 1600;  // d = 2000 lies right of the plot
    plot.QcdMin = 0;
    plot.QcdMax = 1e6;
    plot.width = 700;
    plot.height = 500;
    std::set<double> drawnD;
    for (const auto& series : rowsToDraw(rows, plot))
        for (std::uint32_t i : series) drawnD.insert(rows.d[i]);
    EXPECT_EQ(drawnD, (std::set<double>{1000, 1500}));

    const std::atomic<bool> cancelled{true};
    EXPECT_TRUE(rowsToDraw(rows, plot, &cancelled).empty());
}

}  // namespace
}  // namespace pilecalc
