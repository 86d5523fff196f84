// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectReplay.h"

#include <utility>

#include "reports/PileReplay.h"

namespace pilecalc::project {

// The error changes from a UTF-16 string to a QString. A failed replay leaves record empty, so the
// caller's own record is left as it was.
Replay replayPiles(const Project& project) {
    Replay replay;
    PileReplay core = replaySavedPiles(project.piles, project.reportsTime, project.decimalSeparator);
    if (!core.record) {
        replay.error = QString::fromStdU16String(core.error);
        return replay;
    }
    replay.record = std::move(core.record);
    return replay;
}

// Replaces only piles and reportsTime; every other field of project keeps its value.
void takePiles(const RunRecord& record, Project& project) {
    project.piles = savedPilesOf(record);
    project.reportsTime = reportsTimeOf(record);
}

}  // namespace pilecalc::project
