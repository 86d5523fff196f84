// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt's thread pool hands a job to its thread through its own queue, whose locks a race
// checker cannot see (Qt is not built for one). This lock, taken by the window once the
// job is made and by the worker before it reads the job, orders the two where it can:
//
//   std::function<void()> job = [...] { { const std::lock_guard held(workerHandOver()); } ... };
//   { const std::lock_guard held(workerHandOver()); }
//   QThreadPool::globalInstance()->start(std::move(job));
#include <mutex>

namespace pilecalc::app {

inline std::mutex& workerHandOver() {
    static std::mutex handOver;
    return handOver;
}

}  // namespace pilecalc::app
