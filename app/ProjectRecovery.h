// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Recovery snapshots: the window's unsaved work written to the data folder's recovery/
// folder a moment after each change, so that a crash or a power cut loses at most the
// last second or two. Each running window holds a lock file of its own there; a
// snapshot whose lock nobody holds was left by a run that ended without cleaning up,
// and the next window to start offers it back.
//
// The project is turned into JSON and written on a worker thread with the same safe
// replacement as every save, so the window only pays for copying the project.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "project/Project.h"

class QLockFile;
class QThread;

namespace pilecalc::app {

class RecoveryStore final : public QObject {
    Q_OBJECT
  public:
    explicit RecoveryStore(QObject* parent = nullptr);
    ~RecoveryStore() override;

    // The snapshot of this window: written in the background; a write asked for while
    // one runs follows it with the newest project.
    void write(project::Project project, const QString& projectPath);
    // This window's snapshot and lock are removed (a clean exit, "不保存", nothing unsaved).
    void remove();
    bool hasSnapshot() const { return m_written || m_writing; }
    QString snapshotPath() const;
    // Waits until no write is running or waiting.
    void waitForWrites();

    // Snapshots left by runs that ended without removing them; each one's lock is taken
    // over, so a second window starting at the same time does not offer it too.
    QStringList claimOrphans();
    // Removes a claimed snapshot with its lock (after "恢复" or "放弃").
    void discardOrphan(const QString& snapshot);

    static QString recoveryFolder();

  signals:
    void writeFinished(bool ok);

  private:
    void startWrite();
    bool ensureLock();

    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    QThread* m_thread = nullptr;
    bool m_writing = false;
    bool m_written = false;
    bool m_pending = false;
    project::Project m_next;
    QString m_nextPath;
    std::vector<std::pair<QString, std::unique_ptr<QLockFile>>> m_claimed;
};

}  // namespace pilecalc::app
