// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "LiteralExchangeSort.h"
#include "optimisation/BatchRun.h"
#include "optimisation/OptimisationMessages.h"
#include "optimisation/ResultFilter.h"
#include "optimisation/ResultSorting.h"
#include "reports/TextColumns.h"
#include "support/Utf.h"

namespace pilecalc {
namespace {

using test::toUtf8;

// Reads the range cells with the given decimal separator and gives the same separator to the batch
// settings, so the cells and the run agree on it. ~0ull asks for as many steps as a 64-bit count
// can hold, so one step() call works through the whole grid before the rows are taken.
ResultList runGrid(const RangeCellTexts& cells, char16_t sep = u'.') {
    const RangeReading reading = readRanges(cells, sep);
    EXPECT_TRUE(reading.ok());
    BatchSettings s;
    s.decimalSeparator = sep;
    BatchRun run(reading.ranges, s);
    run.step(~0ull);
    return run.takeRows();
}

ResultList defaultList() {
    // Three diameters (1000, 1500, 2000), three depths (1.0d, 2.0d, 3.0d) and three frk values
    // (30, 40, 50) give 27 rows, the count that the table-lines test expects below.
    return runGrid({{{u"1000", u"2000", u"500"}, {u"1.0d", u"3.0d", u"1.0d"}, {u"30.00", u"50.00", u"10.00"}}});
}

// Gives the cell texts of column c in the list's present order, as UTF-8 so that they compare
// directly with string literals.
std::vector<std::string> column(const ResultList& list, int c) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(toUtf8(list.cell(i, c)));
    return out;
}

// Gives each row's own number in the list's present order, which identifies rows whatever position
// a sort or filter has moved them to.
std::vector<std::uint32_t> numbers(const ResultList& list) {
    std::vector<std::uint32_t> out;
    for (const ResultRow& r : list.rows()) out.push_back(r.number);
    return out;
}

// Filter bounds: the effective range and which default rows pass.
struct BoundsCase {
    // Used as the test's name through PrintTo and the name generator, so failures name the case
    // and not its bytes.
    const char* name;
    const char16_t* minimum;
    const char16_t* maximum;
    // The effective range expected from the two texts; 1e15 is the upper value that stands for no
    // upper bound in these cases.
    double lower, upper;
};
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class FilterBoundsTable : public ::testing::TestWithParam<BoundsCase> {};

// Checks the read range, then counts independently the default rows whose QcdKey lies in [lower,
// upper] with both ends included. The filtered list must have that many rows, and each of them
// must lie inside the range.
TEST_P(FilterBoundsTable, effectiveRangeAndInclusivePassing) {
    const BoundsCase& c = GetParam();
    const FilterReading reading = readFilterBounds(c.minimum, c.maximum, u'.');
    ASSERT_TRUE(reading.ok());
    EXPECT_EQ(reading.bounds.lower, c.lower);
    EXPECT_EQ(reading.bounds.upper, c.upper);

    const ResultList raw = defaultList();
    const ResultList kept = raw.filtered(reading.bounds);
    std::size_t expected = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double q = raw.row(i).QcdKey;
        if (c.lower <= q && q <= c.upper) ++expected;
    }
    EXPECT_EQ(kept.size(), expected);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_GE(kept.row(i).QcdKey, c.lower);
        EXPECT_LE(kept.row(i).QcdKey, c.upper);
    }
}

// The cases show these rules. An upper bound of 0 means no upper bound. A negative bound means no
// bound. A lower bound above the upper one collapses the range to the lower value alone
// (12000..12000). Blanks around a number are ignored, so " 9163 " reads 9163.
INSTANTIATE_TEST_SUITE_P(Bounds, FilterBoundsTable,
                         ::testing::Values(BoundsCase{"zeroZero_noBounds", u"0", u"0", 0, 1e15},
                                           BoundsCase{"lowerOnly", u"10000", u"0", 10000, 1e15},
                                           BoundsCase{"lowerAboveUpper_exactlyLower", u"12000", u"11000", 12000, 12000},
                                           BoundsCase{"negativeMeansNoBound", u"-5", u"-1", 0, 1e15},
                                           BoundsCase{"defaultRange", u"10000", u"15000", 10000, 15000},
                                           BoundsCase{"blanksAround", u" 9163 ", u" 9163", 9163, 9163}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Filter, zeroZeroKeepsEveryRowInOrderWithItsNumber) {
    const ResultList raw = defaultList();
    // With no bounds, every row passes, and the kept list has the same numbers in the same order
    // as the raw list.
    const ResultList kept = raw.filtered(effectiveBounds(0, 0));
    EXPECT_EQ(numbers(kept), numbers(raw));
}

TEST(Filter, equalityAtBothEndsPasses) {
    // Row ZH-01 shows Qcd 9163 and ZH-04 shows 11985.
    const ResultList kept = defaultList().filtered(effectiveBounds(9163, 11985));
    EXPECT_EQ(column(kept, resultColumn::number), (std::vector<std::string>{"ZH-01", "ZH-04"}));
    EXPECT_EQ(toUtf8(filterDoneMessage(kept.size())), "筛选完成，桩数：2 根");
}

TEST(Filter, lowerAboveUpperPassesOnlyTheExactValue) {
    // 12217 is ZH-02's exact Qcd, so only it passes. No row has a Qcd of exactly 12000, so the
    // second filter keeps nothing.
    EXPECT_EQ(column(defaultList().filtered(effectiveBounds(12217, 11000)), resultColumn::Qcd),
              (std::vector<std::string>{"12217"}));
    EXPECT_TRUE(defaultList().filtered(effectiveBounds(12000, 11000)).empty());
}

TEST(Filter, keepsTheRawListsPresentOrderAndNumbers) {
    // The raw list is in descending Qcd order here. The filter keeps that order and the rows'
    // numbers, rather than going back to production order or renumbering.
    ResultList raw = defaultList();
    raw.sortAscending(SortKey::Qcd);
    raw.reverse();
    const ResultList kept = raw.filtered(effectiveBounds(10000, 15000));
    EXPECT_EQ(column(kept, resultColumn::Qcd), (std::vector<std::string>{"13525", "12217", "11985"}));
    EXPECT_EQ(column(kept, resultColumn::number), (std::vector<std::string>{"ZH-07", "ZH-02", "ZH-04"}));
}

TEST(Filter, emptyRawListGivesAnEmptyList) { EXPECT_TRUE(ResultList().filtered(effectiveBounds(0, 0)).empty()); }

struct BadBound {
    const char* name;
    const char16_t* minimum;
    const char16_t* maximum;
    // The exact error text expected; each failing case names only one offending text.
    const char* message;
};
void PrintTo(const BadBound& c, std::ostream* os) { *os << c.name; }

class FilterConversion : public ::testing::TestWithParam<BadBound> {};

TEST_P(FilterConversion, failsWithTheOffendingText) {
    const BadBound& c = GetParam();
    const FilterReading reading = readFilterBounds(c.minimum, c.maximum, u'.');
    // minimumReportedFirst shows that the minimum is checked before the maximum. When both are
    // bad, only the minimum's text is named.
    ASSERT_FALSE(reading.ok());
    EXPECT_EQ(toUtf8(*reading.error), c.message);
}

// Spaces around a bound are accepted (see blanksAround), but a trailing line break is not. A comma
// is not a decimal separator when the separator is a period. An exponent too large for a double is
// rejected as text, not read as an unbounded value.
INSTANTIATE_TEST_SUITE_P(
    Texts, FilterConversion,
    ::testing::Values(BadBound{"emptyMinimum", u"", u"15000", "'' is not a valid floating point value"},
                      BadBound{"lettersInMaximum", u"10000", u"15k", "'15k' is not a valid floating point value"},
                      BadBound{"minimumReportedFirst", u"x", u"y", "'x' is not a valid floating point value"},
                      BadBound{"commaInPeriodLocale", u"10,5", u"0", "'10,5' is not a valid floating point value"},
                      BadBound{"hugeExponentIsNoBound", u"1e9223372036854775807", u"0",
                               "'1e9223372036854775807' is not a valid floating point value"},
                      BadBound{"lineBreakInMaximum", u"10000", u"15000\n",
                               "'15000\n' is not a valid floating point value"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Filter, commaLocaleReadsTheBoundsAndTheKeys) {
    // The range cells use commas too, so the grid and the bounds are both read with u','. 9162,5
    // reads as 9162.5, and only ZH-01 (Qcd 9163) lies in [9162.5, 9163].
    const ResultList raw =
        runGrid({{{u"1000", u"2000", u"500"}, {u"1,0d", u"3,0d", u"1,0d"}, {u"30", u"50", u"10"}}}, u',');
    const FilterReading reading = readFilterBounds(u"9162,5", u"9163", u',');
    ASSERT_TRUE(reading.ok());
    EXPECT_EQ(reading.bounds.lower, 9162.5);
    EXPECT_EQ(column(raw.filtered(reading.bounds), resultColumn::number), (std::vector<std::string>{"ZH-01"}));
}

// Header clicks in sequence on one list: messages, states, headers, order.
struct Click {
    // 1 is the d column and 2 is the Qcd column. Any other index is refused by clickResultHeader.
    int column;
    const char* message;
    // The sort states expected after the click. A d click sets QcdOrder to None, and a Qcd click
    // sets dOrder to None.
    SortOrder dOrder;
    SortOrder QcdOrder;
    const char* dHeader;  // nullptr: headers not touched
    const char* QcdHeader;
};

// Applies the clicks in turn to the same list and state, tagging each failure with the click's
// index. A click must report reordered exactly when the case gives headers.
void clickAll(ResultList& list, SortState& state, const std::vector<Click>& clicks) {
    for (std::size_t k = 0; k < clicks.size(); ++k) {
        const Click& c = clicks[k];
        const HeaderClickOutcome out = clickResultHeader(list, c.column, state);
        EXPECT_EQ(toUtf8(out.message), c.message) << "click " << k;
        EXPECT_EQ(state.dOrder, c.dOrder) << "click " << k;
        EXPECT_EQ(state.QcdOrder, c.QcdOrder) << "click " << k;
        EXPECT_EQ(out.reordered, c.dHeader != nullptr) << "click " << k;
        if (c.dHeader) {
            EXPECT_EQ(toUtf8(out.dHeader), c.dHeader) << "click " << k;
            EXPECT_EQ(toUtf8(out.QcdHeader), c.QcdHeader) << "click " << k;
        }
    }
}

TEST(Sorting, diameterThreeTimes_ascendingDescendingAscending) {
    ResultList list = defaultList();
    // After this Qcd sort, the first d click still has rows to move, as the last check of this
    // test confirms.
    list.sortAscending(SortKey::Qcd);  // start from another order so the d sort has work to do
    SortState state;
    const std::vector<std::uint32_t> start = numbers(list);

    clickAll(list, state, {{1, "d升序排列完成", SortOrder::Ascending, SortOrder::None, " d(mm)▲", " Qcd(kN)"}});
    const std::vector<std::uint32_t> ascending = numbers(list);
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LE(list.row(i - 1).dKey, list.row(i).dKey);

    // The second click gives the exact reverse of the ascending order, ties included. Descending
    // is therefore a reversal and not a stable descending sort.
    clickAll(list, state, {{1, "d降序排列完成", SortOrder::Descending, SortOrder::None, " d(mm)▼", " Qcd(kN)"}});
    std::vector<std::uint32_t> reversed = ascending;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(numbers(list), reversed);  // equal diameters swap too

    // Sorting the reversed list ascending again gives back the first ascending order exactly.
    clickAll(list, state, {{1, "d升序排列完成", SortOrder::Ascending, SortOrder::None, " d(mm)▲", " Qcd(kN)"}});
    EXPECT_EQ(numbers(list), ascending);
    EXPECT_NE(numbers(list), start);
}

TEST(Sorting, diameterThenQcdThenDiameterEachSortsInFull) {
    ResultList list = defaultList();
    list.reverse();
    SortState state;
    // The sorted column's header trades its leading blank for an arrow, keeping eight columns,
    // while the other header goes back to its plain form.
    clickAll(list, state,
             {{1, "d升序排列完成", SortOrder::Ascending, SortOrder::None, " d(mm)▲", " Qcd(kN)"},
              {2, "Qcd升序排列完成", SortOrder::None, SortOrder::Ascending, "   d(mm)", "Qcd(kN)▲"},
              {2, "Qcd降序排列完成", SortOrder::None, SortOrder::Descending, "   d(mm)", "Qcd(kN)▼"},
              {1, "d升序排列完成", SortOrder::Ascending, SortOrder::None, " d(mm)▲", " Qcd(kN)"}});
    // The last click sorted the Qcd-descending list: ties of d keep the
    // exchange sort's order of that list, checked against a fresh sort.
    ResultList expected = defaultList();
    // Rebuilds the state the list was in before the last click: Qcd ascending, then reversed,
    // which equals the Qcd-descending click. A d sort on that state must give the same numbers.
    expected.sortAscending(SortKey::Qcd);
    expected.reverse();
    expected.sortAscending(SortKey::Diameter);
    EXPECT_EQ(numbers(list), numbers(expected));
    EXPECT_EQ(column(list, resultColumn::d).front(), "1000");
}

TEST(Sorting, otherColumnsAndShortListsChangeNothing) {
    ResultList list = defaultList();
    list.reverse();
    const std::vector<std::uint32_t> before = numbers(list);
    SortState state{SortOrder::Descending, SortOrder::None};
    // Columns other than 1 and 2 reorder nothing and leave the state as it was. They still ask for
    // the first row to be selected.
    for (int c : {0, 3, 8, 16}) {
        const HeaderClickOutcome out = clickResultHeader(list, c, state);
        EXPECT_EQ(toUtf8(out.message), "仅支持d、Qcd排序");
        EXPECT_TRUE(out.selectFirstRow);
        EXPECT_FALSE(out.reordered);
    }
    EXPECT_EQ(numbers(list), before);
    EXPECT_EQ(state.dOrder, SortOrder::Descending);

    // Filtering to exactly 9163 leaves ZH-01 alone. A list of one row, like an empty one, answers
    // 无需排序, selects nothing and keeps its state at None.
    ResultList one = defaultList().filtered(effectiveBounds(9163, 9163));
    ASSERT_EQ(one.size(), 1u);
    SortState untouched;
    const HeaderClickOutcome out = clickResultHeader(one, 1, untouched);
    EXPECT_EQ(toUtf8(out.message), "无需排序");
    EXPECT_FALSE(out.selectFirstRow);
    EXPECT_FALSE(out.reordered);
    EXPECT_EQ(untouched.dOrder, SortOrder::None);
    ResultList none;
    EXPECT_EQ(toUtf8(clickResultHeader(none, 2, untouched).message), "无需排序");
}

TEST(Sorting, keysCompareAsNumbersNotText) {
    // A 0d depth step and a 0 frk step keep those values fixed, so the grid gives only d = 900,
    // 1000 and 1100. As text, "1000" and "1100" would sort before "900", so the expected order
    // proves that the keys are numbers.
    ResultList list = runGrid({{{u"900", u"1100", u"100"}, {u"1.0d", u"1.0d", u"0d"}, {u"30", u"30", u"0"}}});
    list.reverse();
    EXPECT_EQ(column(list, resultColumn::d), (std::vector<std::string>{"1100", "1000", "900"}));
    list.sortAscending(SortKey::Diameter);
    EXPECT_EQ(column(list, resultColumn::d), (std::vector<std::string>{"900", "1000", "1100"}));
}

TEST(Sorting, sortedListFilteredThenSortedAgainMovesNothing) {
    ResultList raw = defaultList();
    // Sort, reverse, sort leaves d ascending. Clicking d ascending on that list, after an
    // unbounded filter and with a fresh state, must not swap equal keys.
    raw.sortAscending(SortKey::Diameter);
    raw.reverse();
    raw.sortAscending(SortKey::Diameter);
    ResultList kept = raw.filtered(effectiveBounds(0, 0));
    const std::vector<std::uint32_t> before = numbers(kept);
    SortState fresh;
    clickAll(kept, fresh, {{1, "d升序排列完成", SortOrder::Ascending, SortOrder::None, " d(mm)▲", " Qcd(kN)"}});
    EXPECT_EQ(numbers(kept), before);
}

// Whole rows move with their keys: the list sorted in place equals the
// literal loop run on the same list, whatever order the list starts in.
TEST(Sorting, listOrderEqualsTheLiteralLoopOnWholeRows) {
    // 5 diameters × 5 depths (1.0 to 3.0 by 0.5) × 9 frk values (20 to 60 by 5) give 225 rows.
    const ResultList base = runGrid({{{u"1000", u"1400", u"100"}, {u"1.0d", u"3.0d", u"0.5d"}, {u"20", u"60", u"5"}}});
    ASSERT_EQ(base.size(), 5u * 5u * 9u);
    // The fixed seed makes every trial's starting order the same on each run.
    std::mt19937 rng(31);
    for (int trial = 0; trial < 40; ++trial) {
        ResultList list = base;
        // Start from a mixed order: a few sorts and reversals by both keys.
        for (int k = 0; k < trial % 4; ++k) {
            list.sortAscending(rng() % 2 ? SortKey::Diameter : SortKey::Qcd);
            if (rng() % 2) list.reverse();
        }
        const SortKey key = trial % 2 ? SortKey::Diameter : SortKey::Qcd;
        std::vector<double> keys;
        // literalExchangeSort works on the keys alone. Each value it returns is the present index
        // of the row that lands at that position, which is mapped to that row's number.
        for (std::size_t i = 0; i < list.size(); ++i) keys.push_back(list.key(i, key));
        std::vector<std::uint32_t> expected;
        for (std::uint32_t from : test::literalExchangeSort(keys)) expected.push_back(list.row(from).number);
        list.sortAscending(key);
        EXPECT_EQ(numbers(list), expected) << "trial " << trial;
    }
}

// Headers are padded on the left to eight display columns, with each CJK character counting two: "
// 桩编号" is 2 + 3 × 2. With an arrow, "Qcd(kN)▼" fills the eight columns with no padding.
TEST(Headers, rightAlignedToEightColumns) {
    EXPECT_EQ(toUtf8(resultColumnHeader(resultColumn::d)), "   d(mm)");
    EXPECT_EQ(toUtf8(resultColumnHeader(resultColumn::Qcd)), " Qcd(kN)");
    EXPECT_EQ(toUtf8(resultColumnHeader(resultColumn::number)), "  桩编号");
    EXPECT_EQ(toUtf8(resultColumnHeader(resultColumn::sideShare)), "侧阻占比");
    EXPECT_EQ(toUtf8(resultColumnHeader(resultColumn::zetaS)), "      ζs");
    EXPECT_EQ(toUtf8(diameterHeader(SortOrder::None)), "   d(mm)");
    EXPECT_EQ(toUtf8(QcdHeader(SortOrder::Descending)), "Qcd(kN)▼");
}

TEST(TableLines, rowsNumberedInTheirPresentOrder) {
    ResultList list = defaultList();
    list.reverse();
    const Lines lines = list.tableLines(u"嵌岩桩优化计算原始结果");
    // Five heading lines come before one line per row.
    ASSERT_EQ(lines.size(), 5u + 27u);
    EXPECT_EQ(lines[0].size(), 159u);
    // The list's first row is pile ZH-27, written as row ZH-01 of the file.
    EXPECT_EQ(toUtf8(lines[5]).substr(0, 12), "   ZH-01    ");
    EXPECT_NE(toUtf8(lines[5]).find("162295"), std::string::npos);
    // tableLine(i) gives the same text as the matching data line of tableLines. Display width
    // (170) differs from length in code units.
    EXPECT_EQ(lines[5], list.tableLine(0));
    EXPECT_EQ(DisplayWidth(lines[5]), 170);
}

}  // namespace
}  // namespace pilecalc

namespace pilecalc {
namespace {

TEST(TableLines, fileNumbersFollowTheListLength) {
    // frk from 30 in steps of 10 up to 110, 120 or 1220 gives 9, 10 or 120 rows. The file labels
    // use as many digits as the row count has: "ZH-1 " with a trailing pad, "ZH-01" and "ZH-001".
    struct Case {
        const char16_t* frkMax;
        std::size_t rows;
        const char* first;
        const char* last;
    } cases[] = {{u"110", 9, "ZH-1 ", "ZH-9 "}, {u"120", 10, "ZH-01", "ZH-10"}, {u"1220", 120, "ZH-001", "ZH-120"}};
    for (const Case& c : cases) {
        const ResultList list =
            runGrid({{{u"1000", u"1000", u"0"}, {u"1.0d", u"1.0d", u"0d"}, {u"30", c.frkMax, u"10"}}});
        ASSERT_EQ(list.size(), c.rows);
        const Lines lines = list.tableLines(u"嵌岩桩优化计算筛选结果");
        ASSERT_EQ(lines.size(), 5 + c.rows);
        EXPECT_NE(toUtf8(lines[5]).find(c.first), std::string::npos) << toUtf8(lines[5]);
        EXPECT_NE(toUtf8(lines.back()).find(c.last), std::string::npos) << toUtf8(lines.back());
        // The title passed in appears in the first line with a blank on each side.
        EXPECT_NE(toUtf8(lines[0]).find(" 嵌岩桩优化计算筛选结果 "), std::string::npos);
    }
}

}  // namespace
}  // namespace pilecalc
