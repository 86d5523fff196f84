// SPDX-License-Identifier: GPL-3.0-or-later
// The project reader over any bytes: a project file as it may arrive from a disk, a
// mail or a broken download. Input: the file's bytes.
//
// Properties: reading never crashes and either refuses the bytes with a reason or gives
// a project; a project read is written and read again to the same project (nothing of
// what was accepted is lost or changed by a save), and opening it either names the
// failing pile or gives a record with one table row per pile, no line holding a line
// break, and both time lines ending in the project's time of the reports.
#include <QByteArray>

#include "fuzz/FuzzInput.h"
#include "project/ProjectFile.h"
#include "project/ProjectReplay.h"
#include "reports/CalculationBook.h"

using namespace pilecalc;
using namespace pilecalc::project;

namespace {

void require(bool property, const char* what) {
    if (!property) fuzz::fail(__FILE__, __LINE__, what, "");
}

bool hasLineBreak(const Lines& lines) {
    for (const auto& line : lines) {
        for (const char16_t c : line) {
            if (c == u'\n' || c == u'\r') return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ProjectParse parse = parseProject(bytes);
    require(parse.project.has_value() != !parse.error.isEmpty(), "a reading gives a project or a reason, not both");
    if (!parse.project) return 0;

    const ProjectParse again = parseProject(writeProject(*parse.project, &parse.extras));
    require(again.project && *again.project == *parse.project, "a project read survives writing and reading");
    require(again.extras.projectPath == parse.extras.projectPath, "a snapshot keeps its project path");

    const Replay replay = replayPiles(*parse.project);
    require(replay.record.has_value() != !replay.error.isEmpty(), "opening gives a record or a reason, not both");
    if (!replay.record) {
        require(replay.error.startsWith(QStringLiteral("第 ")), "a failing pile is named by its number");
        return 0;
    }
    const RunRecord& record = *replay.record;
    require(record.pileCount() == static_cast<int>(parse.project->piles.size()), "every pile is recorded");
    require(!hasLineBreak(record.bookLines()) && !hasLineBreak(record.tableLines()), "no line holds a line break");
    if (record.pileCount() > 0) {
        const std::u16string last = std::u16string(kTimeLabel) + parse.project->reportsTime;
        require(record.bookLines().back() == last && record.tableLines().back() == last,
                "both texts end in the project's time");
        require(record.tableLines().size() == static_cast<std::size_t>(record.pileCount()) + 9,
                "the table holds one row per pile");
    }
    return 0;
}
