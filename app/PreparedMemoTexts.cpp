// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PreparedMemoTexts.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>

#include "app/MemoSync.h"
#include "app/WorkerHandOver.h"

namespace pilecalc::app {

// What the worker and the window share: the texts go in, the documents come out. The
// documents are made in the worker's thread and moved to the window's before the job
// is marked done, so the window may use them as soon as it sees `done`.
struct PreparedMemoTexts::Job {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    QString bookText;
    QString tableText;
    QTextDocument* book = nullptr;
    QTextDocument* table = nullptr;

    void waitUntilDone() {
        std::unique_lock<std::mutex> held(lock);
        finished.wait(held, [this] { return done; });
    }
    bool isDone() {
        std::lock_guard<std::mutex> held(lock);
        return done;
    }
    // Only after the job is done: its documents, not taken by anyone, go.
    void freeDocuments() {
        delete book;
        delete table;
        book = table = nullptr;
    }
};

namespace {

constexpr std::size_t kAllKept = std::numeric_limits<std::size_t>::max();

QTextDocument* documentOf(const QString& text, QThread* home) {
    auto* document = new QTextDocument;
    // A read-only memo never undoes: no undo steps for the lines written into it later.
    document->setUndoRedoEnabled(false);
    document->setPlainText(text);
    document->moveToThread(home);
    return document;
}

}  // namespace

PreparedMemoTexts::~PreparedMemoTexts() {
    drop();
    reapDropped(true);
}

void PreparedMemoTexts::start(const Lines& book, const Lines& table) {
    drop();
    reapDropped(false);
    auto job = std::make_shared<Job>();
    job->bookText = joined(book, 0);
    job->tableText = joined(table, 0);
    m_job = job;
    m_kept = {kAllKept, kAllKept};
    QThread* home = QThread::currentThread();
    std::function<void()> work = [job, home] {
        { const std::lock_guard held(workerHandOver()); }  // the job as the window made it
        QTextDocument* bookDocument = documentOf(job->bookText, home);
        QTextDocument* tableDocument = documentOf(job->tableText, home);
        std::lock_guard<std::mutex> held(job->lock);
        job->book = bookDocument;
        job->table = tableDocument;
        job->bookText.clear();
        job->tableText.clear();
        job->done = true;
        job->finished.notify_all();
    };
    { const std::lock_guard held(workerHandOver()); }
    QThreadPool::globalInstance()->start(std::move(work));
}

void PreparedMemoTexts::noteChange(const LinesChanged& changed) {
    if (!m_job) return;
    m_kept.bookKept = std::min(m_kept.bookKept, changed.bookKept);
    m_kept.tableKept = std::min(m_kept.tableKept, changed.tableKept);
}

void PreparedMemoTexts::drop() {
    if (m_job) m_dropped.push_back(std::move(m_job));
    m_job.reset();
}

std::optional<PreparedMemoTexts::Documents> PreparedMemoTexts::take() {
    if (!m_job) return std::nullopt;
    const std::shared_ptr<Job> job = std::move(m_job);
    m_job.reset();
    job->waitUntilDone();
    Documents documents{job->book, job->table, m_kept};
    job->book = job->table = nullptr;
    reapDropped(false);
    return documents;
}

void PreparedMemoTexts::reapDropped(bool wait) {
    std::erase_if(m_dropped, [wait](const std::shared_ptr<Job>& job) {
        if (wait) job->waitUntilDone();
        if (!job->isDone()) return false;
        job->freeDocuments();
        return true;
    });
}

}  // namespace pilecalc::app
