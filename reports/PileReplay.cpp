// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PileReplay.h"

#include <utility>

#include "engine/PileResult.h"
#include "reports/CalculationBook.h"
#include "reports/PileName.h"
#include "reports/ReportFormat.h"

namespace pilecalc {

namespace {

std::u16string numberText(std::size_t n) {
    std::u16string text;
    for (const char c : std::to_string(n)) text.push_back(static_cast<char16_t>(c));
    return text;
}

std::u16string pileFailure(std::size_t number, const SavedPile& pile, std::u16string_view message) {
    return u"第 " + numberText(number) + u" 根桩（" + pile.name + u"）：" + std::u16string(message);
}

}  // namespace

bool sameInputs(const PileInputTexts& a, const PileInputTexts& b) {
    return a.d == b.d && a.hr == b.hr && a.frk == b.frk && a.reduction == b.reduction && a.gammaCR == b.gammaCR &&
           a.weathered == b.weathered;
}

bool operator==(const SavedPile& a, const SavedPile& b) {
    return sameInputs(a.inputs, b.inputs) && a.mode == b.mode && a.name == b.name && a.time == b.time;
}

std::u16string savedPileFault(std::size_t number, const SavedPile& pile) {
    // The name goes into report lines as it stands: "ZH" and the pile's place, or the
    // 桩号 of a pile schedule, one line of printable text.
    const std::u16string_view nameFault = pile.name.empty() ? kPileNameEmpty : pileNameFault(pile.name);
    if (!nameFault.empty()) return u"第 " + numberText(number) + u" 根桩的桩号无效：" + std::u16string(nameFault);
    // A time text becomes a report line: it must not break the line.
    for (const char16_t c : pile.time) {
        if (c == u'\n' || c == u'\r') return u"第 " + numberText(number) + u" 根桩的计算时间含有换行";
    }
    return {};
}

PileReplay replaySavedPiles(const std::vector<SavedPile>& piles, std::u16string_view reportsTime,
                            char16_t decimalSeparator) {
    PileReplay replay;
    RunRecord record;
    for (std::size_t i = 0; i < piles.size(); ++i) {
        const SavedPile& saved = piles[i];
        // The compute operation reads the reduction only while the box is ticked.
        PileInputTexts reading = saved.inputs;
        if (!reading.weathered) reading.reduction.clear();
        const PileReading checked = readPileCase(reading, decimalSeparator);
        if (!checked.ok()) {
            replay.error = pileFailure(i + 1, saved, checked.failure->message);
            return replay;
        }
        const PileResult result = computePile(checked.pile);
        if (!isPrintable(result)) {
            replay.error = pileFailure(i + 1, saved, messages::resultOutOfRange);
            return replay;
        }
        // A name that is just the pile's place is the record's own numbering.
        std::u16string ownName =
            saved.name == reportformat::pileName(static_cast<int>(i) + 1) ? std::u16string() : saved.name;
        record.record(RecordedPile{saved.inputs, checked.pile, result, saved.mode, saved.time, std::move(ownName)},
                      decimalSeparator);
    }
    // After a delete-last the time lines keep the deleted pile's time. The same steps
    // give the same lines: that pile is recorded again under that time and deleted.
    if (!piles.empty() && reportsTime != piles.back().time) {
        RecordedPile again = record.piles().back();
        again.time = std::u16string(reportsTime);
        record.record(std::move(again), decimalSeparator);
        record.deleteLast();
    }
    replay.record = std::move(record);
    return replay;
}

std::vector<SavedPile> savedPilesOf(const RunRecord& record) {
    std::vector<SavedPile> piles;
    piles.reserve(record.piles().size());
    int number = 0;
    for (const RecordedPile& pile : record.piles()) {
        ++number;
        piles.push_back(SavedPile{pile.inputs, pile.mode,
                                  pile.name.empty() ? reportformat::pileName(number) : pile.name, pile.time});
    }
    return piles;
}

std::u16string reportsTimeOf(const RunRecord& record) {
    const Lines& book = record.bookLines();
    if (!book.empty() && book.back().starts_with(kTimeLabel)) return book.back().substr(kTimeLabel.size());
    return {};
}

}  // namespace pilecalc
