// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PileResult.h"
#include "reports/CalculationBook.h"
#include "reports/PileName.h"
#include "reports/PileReplay.h"

namespace pilecalc {
namespace {

// The arguments run d, hr, frk, then the weathered flag, then reduction and gamma, while the
// braces below list the flag last. The defaults give a weathered pile with reduction 0.70 and
// gamma 1.80.
PileInputTexts texts(std::u16string d, std::u16string hr, std::u16string frk, bool weathered = true,
                     std::u16string reduction = u"0.70", std::u16string gamma = u"1.80") {
    return PileInputTexts{std::move(d),         std::move(hr),    std::move(frk),
                          std::move(reduction), std::move(gamma), weathered};
}

// Records a pile the way the compute operation does: read, computed, then the record step.
void recordLive(RunRecord& record, const PileInputTexts& typed, PrecisionMode mode, std::u16string time,
                std::u16string name = {}, char16_t sep = u'.') {
    // Only this copy is read; the typed texts go into the record untouched. So a reduction typed
    // while the box is clear, such as the "x" below, is saved as typed but never read, and the
    // read cannot fail on it.
    PileInputTexts reading = typed;
    if (!reading.weathered) reading.reduction.clear();
    const PileReading checked = readPileCase(reading, sep);
    // A fatal failure here returns only from this helper; the calling test goes on with the pile
    // left out of the record.
    ASSERT_TRUE(checked.ok());
    // The same separator goes to the record so that its lines are written with it.
    record.record(RecordedPile{typed, checked.pile, computePile(checked.pile), mode, std::move(time), std::move(name)},
                  sep);
}

// A session recorded live, with a named pile, every mode and deletes, comes back line
// for line from what a saved session keeps of it.
TEST(PileReplay, SavedPilesReplayToTheLinesOfTheSession) {
    struct Case {
        const char* label;
        int deletes;
        char16_t sep;
    };
    for (const Case c : {Case{"kept whole", 0, u'.'}, Case{"last deleted", 1, u'.'}, Case{"two deleted", 2, u'.'},
                         Case{"decimal comma", 1, u','}}) {
        SCOPED_TRACE(c.label);
        RunRecord live;
        const std::u16string depth = c.sep == u',' ? u"1,5d" : u"1.5d";
        recordLive(live, texts(u"1000", u"1.0d", u"25"), PrecisionMode::WholeUnits, u"2025/3/14 9:26:53", {}, c.sep);
        recordLive(live, texts(u"1200", depth, u"30.5", false, u"x"), PrecisionMode::TwoDecimals, u"2025/3/14 9:27:10",
                   u"承台2#-A", c.sep);
        recordLive(live, texts(u"1500", u"2000", u"8", true, u"0.75", u"1.75"), PrecisionMode::OneDecimal,
                   u"2025/3/14 9:28:02", {}, c.sep);
        // This pile is named ZH1 although its place is the fourth, so the name stands as its own
        // rather than as numbering.
        recordLive(live, texts(u"1800", u"2.5d", u"60"), PrecisionMode::TruncateTens, u"2025/3/14 9:30:41", u"ZH1",
                   c.sep);
        recordLive(live, texts(u"2000", u"3.0d", u"45"), PrecisionMode::TruncateHundreds, u"2025/3/14 9:31:15", {},
                   c.sep);
        // Deletes come off the end: one removes the fifth pile, and two also remove the named
        // fourth.
        for (int k = 0; k < c.deletes; ++k) live.deleteLast();

        const std::vector<SavedPile> saved = savedPilesOf(live);
        ASSERT_EQ(saved.size(), 5u - static_cast<std::size_t>(c.deletes));
        // The first pile was recorded without a name and is saved under its numbering, ZH and its
        // place 1.
        EXPECT_EQ(saved[0].name, u"ZH1");  // numbered
        EXPECT_EQ(saved[1].name, u"承台2#-A");
        EXPECT_EQ(saved[1].inputs.reduction, u"x");  // kept as typed although the box is clear
        const std::u16string time = reportsTimeOf(live);
        // After a delete, the report time stays the fifth pile's time although that pile is gone,
        // so it differs from the last saved pile's time.
        EXPECT_EQ(time, c.deletes ? u"2025/3/14 9:31:15" : saved.back().time);  // a delete keeps the time lines

        const PileReplay replay = replaySavedPiles(saved, time, c.sep);
        ASSERT_TRUE(replay.record) << std::string(replay.error.begin(), replay.error.end());
        EXPECT_EQ(replay.record->bookLines(), live.bookLines());
        EXPECT_EQ(replay.record->tableLines(), live.tableLines());
        // Saving the replayed record again gives back the same list, so replay and save
        // round-trip.
        EXPECT_EQ(savedPilesOf(*replay.record), saved);
        // Like a live record, the replay leaves 3, both the book and the table, unsaved.
        EXPECT_EQ(replay.record->unsavedTexts(), 3);
    }
}

// A name that is the pile's own place is the numbering; any other name, even another
// pile's number, is the pile's own.
TEST(PileReplay, OnlyTheOwnPlaceReadsAsTheNumbering) {
    std::vector<SavedPile> saved(2, SavedPile{texts(u"1000", u"1.0d", u"25"), PrecisionMode::WholeUnits, u"", u"T"});
    saved[0].name = u"ZH1";
    saved[1].name = u"ZH1";
    const PileReplay replay = replaySavedPiles(saved, u"T", u'.');
    ASSERT_TRUE(replay.record);
    // At place 1, ZH1 is that pile's own numbering and is read back as no name; at place 2 the
    // same text is kept as a name.
    EXPECT_EQ(replay.record->piles()[0].name, u"");
    EXPECT_EQ(replay.record->piles()[1].name, u"ZH1");
}

// The error names the failing pile by its place counted from 1 and its saved name, then the check
// that failed, and no record comes back.
TEST(PileReplay, AFailingPileStopsTheReplayWithItsNumberNameAndCheck) {
    struct Case {
        std::size_t at;
        PileInputTexts inputs;
        std::u16string name;
        std::u16string error;
    };
    const Case cases[] = {
        {0, texts(u"abc", u"1.0d", u"25"), u"ZH1", u"第 1 根桩（ZH1）：桩身直径数据有错"},
        {2, texts(u"1000", u"1.0d", u"0"), u"承台 3", u"第 3 根桩（承台 3）：岩石单轴抗压强度有错"},
        {1, texts(u"1000", u"1.0d", u"25", true, u"1.5"), u"ZH2", u"第 2 根桩（ZH2）：中风化岩石折减系数有错"},
        {1, texts(u"1000", u"0.5d", u"25"), u"ZH2", u"第 2 根桩（ZH2）：嵌岩深度小于1倍桩径"},
        {2, texts(u"1000", u"1.0d", u"25", true, u"0.70", u"-1"), u"ZH3", u"第 3 根桩（ZH3）：嵌岩段抗力分项系数有错"},
    };
    for (const Case& c : cases) {
        std::vector<SavedPile> saved;
        for (int k = 1; k <= 3; ++k) {
            saved.push_back(
                {texts(u"1000", u"1.0d", u"25"), PrecisionMode::WholeUnits, u"ZH" + std::u16string(1, u'0' + k), u"T"});
        }
        saved[c.at].inputs = c.inputs;
        saved[c.at].name = c.name;
        const PileReplay replay = replaySavedPiles(saved, u"T", u'.');
        EXPECT_FALSE(replay.record);
        EXPECT_EQ(replay.error, c.error);
    }
    // The box clear: the reduction text is not read, whatever it holds.
    const std::vector<SavedPile> cleared{
        {texts(u"1000", u"1.0d", u"25", false, u"zz"), PrecisionMode::WholeUnits, u"ZH1", u"T"}};
    EXPECT_TRUE(replaySavedPiles(cleared, u"T", u'.').record);
}

TEST(PileReplay, NamesAndTimesThatCannotStandInAReportLine) {
    struct Case {
        std::u16string name;
        std::u16string time;
        std::u16string fault;
    };
    // This is one unit over the 32-unit name that the third case accepts.
    const std::u16string longName(33, u'桩');
    const Case cases[] = {
        {u"ZH1", u"2025/3/14 9:26:53", u""},
        {u"承台2#-A", u"", u""},
        {std::u16string(32, u'桩'), u"T", u""},
        {u"", u"T", u"第 4 根桩的桩号无效：" + std::u16string(kPileNameEmpty)},
        {u"A\nB", u"T", u"第 4 根桩的桩号无效：" + std::u16string(kPileNameHasControl)},
        {u"A\tB", u"T", u"第 4 根桩的桩号无效：" + std::u16string(kPileNameHasControl)},
        {longName, u"T", u"第 4 根桩的桩号无效：" + std::u16string(kPileNameTooLong)},
        {u"ZH4", u"9:26\r", u"第 4 根桩的计算时间含有换行"},
        {u"ZH4", u"\n", u"第 4 根桩的计算时间含有换行"},
    };
    for (const Case& c : cases) {
        const SavedPile pile{texts(u"1000", u"1.0d", u"25"), PrecisionMode::WholeUnits, c.name, c.time};
        EXPECT_EQ(savedPileFault(4, pile), c.fault);
    }
}

}  // namespace
}  // namespace pilecalc
