// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The viewer's two texts for a whole new record, laid into text documents on a worker
// thread while the viewer is hidden. Filling a memo with the book of 10,000 piles
// (600,000 lines) takes its thread about two seconds, nearly all of it spent building
// the document's blocks; a document built beforehand is handed to the memo in a tenth
// of that when the viewer comes on screen.
//
//   start(book, table)  -> a worker builds both documents from the lines as they are now
//   noteChange(kept)    -> the record changed after start: its leading lines that stayed
//   take()              -> waits for the worker; the documents and what of them still holds
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "reports/RunRecord.h"

class QTextDocument;

namespace pilecalc::app {

class PreparedMemoTexts {
  public:
    PreparedMemoTexts() = default;
    PreparedMemoTexts(const PreparedMemoTexts&) = delete;
    PreparedMemoTexts& operator=(const PreparedMemoTexts&) = delete;
    // Waits for every worker still running, then frees the documents nobody took.
    ~PreparedMemoTexts();

    // Starts building the documents of these texts; a preparation under way is dropped.
    void start(const Lines& book, const Lines& table);
    // The record changed after start: only its first lines of each text still match.
    void noteChange(const LinesChanged& changed);
    // Drops the preparation (the memos are filled otherwise).
    void drop();

    struct Documents {
        QTextDocument* book = nullptr;  // owned by the caller from now on, in the caller's thread
        QTextDocument* table = nullptr;
        LinesChanged kept;  // the leading lines of each document that still match the record
    };
    // The documents, once the worker has built them (waiting for it when it has not yet);
    // nothing when no preparation is under way.
    std::optional<Documents> take();

  private:
    struct Job;
    std::shared_ptr<Job> m_job;
    std::vector<std::shared_ptr<Job>> m_dropped;  // still running when dropped; freed once done
    LinesChanged m_kept;
    void reapDropped(bool wait);
};

}  // namespace pilecalc::app
