// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BackgroundSave.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <chrono>
#include <future>

#include "app/FontColour.h"

namespace pilecalc::app {
namespace {

using namespace std::chrono_literals;

// A save done within this time never shows that it was running.
std::chrono::milliseconds quietSave = 500ms;
// How often the window gets to repaint and run its timers while a save runs, and a
// longer save renews its progress.
constexpr auto kTick = 20ms;

// No click, key or wheel reaches the window while a file is written from the list on
// screen (it must not change), and the window is not closed under the save; Esc stops
// the save.
class InputGuard final : public QObject {
  public:
    InputGuard(QWidget& window, documents::SaveControl& control) : m_window(window), m_control(control) {
        qApp->installEventFilter(this);
    }
    ~InputGuard() override { qApp->removeEventFilter(this); }
    InputGuard(const InputGuard&) = delete;
    InputGuard& operator=(const InputGuard&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_control.stop = true;
            return true;
        }
        if (event->isInputEvent() || event->type() == QEvent::ShortcutOverride || event->type() == QEvent::Shortcut) {
            return true;
        }
        if (event->type() == QEvent::Close && watched == &m_window) {
            event->ignore();
            return true;
        }
        return false;
    }

  private:
    QWidget& m_window;
    documents::SaveControl& m_control;
};

// While a long save runs: the busy cursor and the progress on the status line;
// everything as it was afterwards.
class SavingWindow final {
  public:
    SavingWindow(QLabel* status, documents::SaveControl& control, QString word)
        : m_status(status), m_control(control), m_word(std::move(word)) {
        if (m_status) {
            m_text = m_status->text();
            m_colour = fontColour(m_status);
            m_hidden = m_status->isHidden();
            setFontColour(m_status, kBlack);
            if (m_hidden) {
                m_status->show();
                m_status->raise();
            }
        }
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~SavingWindow() {
        QApplication::restoreOverrideCursor();
        if (m_status) {
            m_status->setText(m_text);
            setFontColour(m_status, m_colour);
            if (m_hidden) m_status->hide();
        }
    }
    SavingWindow(const SavingWindow&) = delete;
    SavingWindow& operator=(const SavingWindow&) = delete;

    void showProgress() {
        if (!m_status) return;
        const std::uint64_t total = m_control.lineTotal.load();
        const std::uint64_t done = m_control.linesWritten.load();
        const std::uint64_t percent = total == 0 ? 0 : done * 100 / total;
        m_status->setText(QStringLiteral("%1 %2 %").arg(m_word).arg(percent));
    }

  private:
    QLabel* m_status;
    documents::SaveControl& m_control;
    QString m_word;
    QString m_text;
    QRgb m_colour = kBlack;
    bool m_hidden = false;
};

documents::SaveOutcome runOnWorker(QWidget& window, QLabel* status, const SaveJob& job, const QString& word) {
    documents::SaveControl control;
    std::future<documents::SaveOutcome> saving = std::async(std::launch::async, [&] { return job(control); });
    const InputGuard guard(window, control);
    const auto quietUntil = std::chrono::steady_clock::now() + quietSave;
    while (std::chrono::steady_clock::now() < quietUntil) {
        if (saving.wait_for(kTick) == std::future_status::ready) return saving.get();
        QApplication::processEvents();
    }
    SavingWindow busy(status, control, word);
    do {
        busy.showProgress();
        QApplication::processEvents();
    } while (saving.wait_for(kTick) != std::future_status::ready);
    return saving.get();
}

}  // namespace

void setQuietSaveForTesting(std::chrono::milliseconds period) { quietSave = period; }

documents::SaveOutcome runSave(QWidget& window, QLabel* status, const SaveJob& job) {
    return runOnWorker(window, status, job, QStringLiteral("存盘中"));
}

documents::SaveOutcome runExport(QWidget& window, QLabel* status, const SaveJob& job) {
    return runOnWorker(window, status, job, QStringLiteral("导出中"));
}

}  // namespace pilecalc::app
