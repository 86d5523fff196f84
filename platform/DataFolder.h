// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pilecalc::platform {

// The program's own data folder (QStandardPaths::AppLocalDataLocation): recovery
// snapshots and the list of recent projects live there. Not created here.
QString dataFolder();

// Points dataFolder() at another folder (tests use a temporary one, so that no
// snapshot of a real session is ever offered to a test); empty restores the system's.
void setDataFolderForTesting(const QString& folder);

}  // namespace pilecalc::platform
