// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A save that keeps the window alive. The file is written on a worker thread while the
// window goes on painting and running its timers (it answers within a tick of 20 ms); a
// save that ends within about half a second is not seen at all. A longer one shows the
// busy cursor and, when given a status label, "存盘中 n %" on it (a hidden label is
// shown for the while). The window takes no input meanwhile except Esc, which stops the
// save and keeps the earlier file. The call returns when the file is in place (or the
// save failed or stopped), as a plain save does. Exports run the same way and say
// "导出中 n %".
#include <chrono>
#include <functional>

#include "documents/LineStream.h"
#include "documents/ResultFile.h"

class QLabel;
class QWidget;

namespace pilecalc::app {

using SaveJob = std::function<documents::SaveOutcome(documents::SaveControl&)>;

// status may be null (the results viewer has no status line of its own).
documents::SaveOutcome runSave(QWidget& window, QLabel* status, const SaveJob& job);
documents::SaveOutcome runExport(QWidget& window, QLabel* status, const SaveJob& job);

// How long a save stays unseen (half a second); a test sets 0 so that even a save a fast
// disk finishes at once shows its progress.
void setQuietSaveForTesting(std::chrono::milliseconds period);

}  // namespace pilecalc::app
