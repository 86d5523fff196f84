// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectReplay.h"

#include <utility>

#include "engine/PileResult.h"
#include "reports/CalculationBook.h"

namespace pilecalc::project {

namespace {

QString q(const std::u16string& s) { return QString::fromStdU16String(s); }

QString pileFailure(std::size_t index, const ProjectPile& pile, const std::u16string& message) {
    return QStringLiteral("第 %1 根桩（%2）：%3").arg(index + 1).arg(q(pile.name), q(message));
}

}  // namespace

Replay replayPiles(const Project& project) {
    Replay replay;
    RunRecord record;
    for (std::size_t i = 0; i < project.piles.size(); ++i) {
        const ProjectPile& saved = project.piles[i];
        // The compute operation reads the reduction only while the box is ticked.
        PileInputTexts reading = saved.inputs;
        if (!reading.weathered) reading.reduction.clear();
        const PileReading checked = readPileCase(reading, project.decimalSeparator);
        if (!checked.ok()) {
            replay.error = pileFailure(i, saved, checked.failure->message);
            return replay;
        }
        const PileResult result = computePile(checked.pile);
        if (!isPrintable(result)) {
            replay.error = pileFailure(i, saved, messages::resultOutOfRange);
            return replay;
        }
        // A name that is just the pile's place is the record's own numbering.
        std::u16string ownName = saved.name == pileName(static_cast<int>(i) + 1) ? std::u16string() : saved.name;
        record.record(RecordedPile{saved.inputs, checked.pile, result, saved.mode, saved.time, std::move(ownName)},
                      project.decimalSeparator);
    }
    // After a delete-last the time lines keep the deleted pile's time. The same steps
    // give the same lines: that pile is recorded again under that time and deleted.
    if (!project.piles.empty() && project.reportsTime != project.piles.back().time) {
        RecordedPile again = record.piles().back();
        again.time = project.reportsTime;
        record.record(std::move(again), project.decimalSeparator);
        record.deleteLast();
    }
    replay.record = std::move(record);
    return replay;
}

void takePiles(const RunRecord& record, Project& project) {
    project.piles.clear();
    project.piles.reserve(record.piles().size());
    int number = 0;
    for (const RecordedPile& pile : record.piles()) {
        ++number;
        project.piles.push_back(
            ProjectPile{pile.inputs, pile.mode, pile.name.empty() ? pileName(number) : pile.name, pile.time});
    }
    project.reportsTime.clear();
    const Lines& book = record.bookLines();
    if (!book.empty() && book.back().starts_with(kTimeLabel))
        project.reportsTime = book.back().substr(kTimeLabel.size());
}

}  // namespace pilecalc::project
