// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProjectRecovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QThread>
#include <atomic>
#include <utility>

#include "platform/DataFolder.h"
#include "platform/DurableFile.h"
#include "project/ProjectFile.h"

namespace pilecalc::app {

namespace {

// A snapshot and its lock share one base name, the instance id. claimOrphans finds snapshots by
// this suffix and swaps it for the lock suffix.
const QString kSnapshotSuffix = QStringLiteral(".pilecalc");
const QString kLockSuffix = QStringLiteral(".lock");

// One name per window: the process, its start and a counter for windows of one process.
QString instanceId() {
    // Static and atomic, so two windows of one process started in the same millisecond still get
    // different ids.
    static std::atomic<int> counter{0};
    return QStringLiteral("%1-%2-%3")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(++counter);
}

std::unique_ptr<QLockFile> lockFor(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    // Only a dead owner makes a lock stale: a busy window may not write for hours.
    lock->setStaleLockTime(0);
    return lock;
}

// Stops at the first step that fails. commit is reached only after the whole buffer has been
// written.
bool writeSnapshot(const QString& path, const project::Project& project, const QString& projectPath) {
    const project::SnapshotExtras extras{projectPath};
    const QByteArray bytes = project::writeProject(project, &extras);
    platform::DurableFile file;
    if (!file.open(path)) return false;
    if (!file.write(bytes.constData(), static_cast<std::size_t>(bytes.size()))) return false;
    return file.commit();
}

}  // namespace

RecoveryStore::RecoveryStore(QObject* parent) : QObject(parent), m_id(instanceId()) {}

// Waits so that no worker thread outlives the store. Clearing m_claimed destroys the claimed
// locks, which releases them but leaves their snapshots for a later run to offer.
RecoveryStore::~RecoveryStore() {
    waitForWrites();
    m_claimed.clear();
}

QString RecoveryStore::recoveryFolder() { return QDir(platform::dataFolder()).filePath(QStringLiteral("recovery")); }

QString RecoveryStore::snapshotPath() const { return QDir(recoveryFolder()).filePath(m_id + kSnapshotSuffix); }

// Tries the lock once without waiting. If another process holds it, this call fails, and so does
// the write.
bool RecoveryStore::ensureLock() {
    if (m_lock && m_lock->isLocked()) return true;
    if (!QDir().mkpath(recoveryFolder())) return false;
    m_lock = lockFor(QDir(recoveryFolder()).filePath(m_id + kLockSuffix));
    return m_lock->tryLock(0);
}

// Only the newest request is kept: three calls during one running write lead to a single further
// write, of the third project.
void RecoveryStore::write(project::Project project, const QString& projectPath) {
    m_next = std::move(project);
    m_nextPath = projectPath;
    m_pending = true;
    if (!m_writing) startWrite();
}

void RecoveryStore::startWrite() {
    if (!m_pending) return;
    // Cleared before the lock check, so a write that cannot get the lock is dropped until the next
    // call to write.
    m_pending = false;
    if (!ensureLock()) {
        emit writeFinished(false);
        return;
    }
    m_writing = true;
    // The outcome crosses from the writing thread to the window's: an atomic, so the
    // hand-over does not rest on the event queue's locks alone.
    auto ok = std::make_shared<std::atomic<bool>>(false);
    m_thread = QThread::create([ok, path = snapshotPath(), project = std::move(m_next), projectPath = m_nextPath] {
        ok->store(writeSnapshot(path, project, projectPath), std::memory_order_release);
    });
    m_next = {};
    // Runs in the store's thread once the worker ends, then starts any request that arrived
    // meanwhile.
    connect(m_thread, &QThread::finished, this, [this, ok] {
        m_thread->deleteLater();
        m_thread = nullptr;
        m_writing = false;
        const bool written = ok->load(std::memory_order_acquire);
        // Once any write has succeeded, a later failure still leaves hasSnapshot true.
        m_written = m_written || written;
        emit writeFinished(written);
        startWrite();
    });
    m_thread->start(QThread::LowPriority);
}

void RecoveryStore::waitForWrites() {
    // Each turn waits for the thread and lets its finished handler run, which may start the queued
    // write. The loop repeats until nothing runs or waits.
    while (m_writing || m_pending) {
        if (m_thread) m_thread->wait();
        // The finished handler runs through the event loop; run it here.
        QCoreApplication::sendPostedEvents(this);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (m_pending && !m_writing) startWrite();
    }
}

void RecoveryStore::remove() {
    // Dropping the request first stops the finished handler from starting another write. The file
    // is removed only after the worker ends, so the worker cannot write it again afterwards.
    m_pending = false;
    if (m_thread) m_thread->wait();
    QCoreApplication::sendPostedEvents(this);
    QFile::remove(snapshotPath());
    m_written = false;
    if (m_lock) {
        m_lock->unlock();  // removes the lock file
        m_lock.reset();
    }
}

QStringList RecoveryStore::claimOrphans() {
    QStringList found;
    const QDir folder(recoveryFolder());
    if (!folder.exists()) return found;
    const QStringList names =
        folder.entryList(QStringList{QStringLiteral("*") + kSnapshotSuffix}, QDir::Files, QDir::Time);
    for (const QString& name : names) {
        const QString snapshot = folder.filePath(name);
        if (snapshot == snapshotPath()) continue;
        bool claimed = false;
        for (const auto& [path, lock] : m_claimed) claimed = claimed || path == snapshot;
        if (claimed) continue;
        // For example, abc.pilecalc gives the lock file abc.lock.
        const QString base = name.chopped(kSnapshotSuffix.size());
        auto lock = lockFor(folder.filePath(base + kLockSuffix));
        // A live window holds its lock; a dead one's lock is stale and taken over.
        if (!lock->tryLock(0)) continue;
        // The lock stays held until discardOrphan or the destructor, so no other window claims
        // this snapshot meanwhile.
        m_claimed.emplace_back(snapshot, std::move(lock));
        found << snapshot;
    }
    return found;
}

void RecoveryStore::discardOrphan(const QString& snapshot) {
    for (auto it = m_claimed.begin(); it != m_claimed.end(); ++it) {
        if (it->first != snapshot) continue;
        // The file is removed before the lock is released, so no other window can claim it in
        // between.
        QFile::remove(snapshot);
        it->second->unlock();
        m_claimed.erase(it);
        return;
    }
}

}  // namespace pilecalc::app
