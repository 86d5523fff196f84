// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Opening a project computes every pile again: each one's texts through the checks of
// the compute operation and the engine, then through the run record's record step with
// its own precision mode and time text. The book and the table come out exactly as the
// session that saved them had them. A pile that fails its checks stops the replay with
// its number and the check's message; the caller's record is never touched.
#include <QString>
#include <optional>

#include "project/Project.h"
#include "reports/RunRecord.h"

namespace pilecalc::project {

struct Replay {
    std::optional<RunRecord> record;
    QString error;  // "第 n 根桩（ZHn）：<the check's message>" when a pile fails
};

Replay replayPiles(const Project& project);

// The record's piles and the time of its last lines, as a project keeps them.
void takePiles(const RunRecord& record, Project& project);

}  // namespace pilecalc::project
