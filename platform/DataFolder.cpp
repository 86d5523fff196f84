// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DataFolder.h"

#include <QStandardPaths>

namespace pilecalc::platform {

namespace {
// A function-local static, so the override is built on first use, whatever order other files'
// statics are initialised in.
QString& overrideFolder() {
    static QString folder;
    return folder;
}
}  // namespace

QString dataFolder() {
    // An empty override counts as none set.
    if (!overrideFolder().isEmpty()) return overrideFolder();
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

void setDataFolderForTesting(const QString& folder) { overrideFolder() = folder; }

}  // namespace pilecalc::platform
