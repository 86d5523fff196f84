// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "platform/DataFolder.h"
#include "platform/DocumentsFolder.h"
#include "support/WindowControls.h"

namespace pilecalc::test {

// The locale is reset before anything else is built, so the window and every text it formats start
// from the C locale, whatever an earlier test left behind.
void WindowFixture::start() {
    QLocale::setDefault(QLocale::c());
    // A QTemporaryDir removes its directory when destroyed, so files a test writes here disappear
    // when finish() resets this pointer.
    m_documents = std::make_unique<QTemporaryDir>();
    platform::setDocumentsFolderForTesting(m_documents->path());
    // Recovery snapshots and recent projects of a real session are never seen by a test,
    // and a test's own never outlive it: the data folder is fresh for each window.
    m_data = std::make_unique<QTemporaryDir>();
    platform::setDataFolderForTesting(m_data->path());
    // The window is made only after both folders are redirected.
    m_window = std::make_unique<MainWindow>();
    // Every timestamp the window asks for is fixedTime(), so time stamps in its output match from
    // run to run.
    m_window->setClockForTesting(fixedTime);
}

QStringList WindowFixture::finish() {
    // The texts are read before closing, because openDialogs() counts only visible boxes and a
    // closed one would no longer show.
    const QStringList left = openDialogs();
    closeAllDialogs();
    // The window goes first, while the folder overrides and temporary directories it was given
    // still exist; the overrides are then cleared with an empty path before the directories are
    // deleted.
    m_window.reset();
    platform::setDocumentsFolderForTesting(QString());
    platform::setDataFolderForTesting(QString());
    m_documents.reset();
    m_data.reset();
    QLocale::setDefault(QLocale::c());
    return left;
}

void WindowFixture::closeAllDialogs() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        // done(0) ends the box with result 0; processEvents() below lets the closing run before
        // the caller goes on.
        if (box && box->isVisible()) box->done(0);
    }
    QApplication::processEvents();
}

QStringList WindowFixture::openDialogs() {
    QStringList texts;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (box && box->isVisible()) texts << box->text();
    }
    return texts;
}

QMessageBox* WindowFixture::onlyDialog() {
    QMessageBox* found = nullptr;
    int count = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (box && box->isVisible()) {
            found = box;
            ++count;
        }
    }
    // With zero boxes, or two or more, the result is nullptr, so a caller cannot act on the wrong
    // one by chance.
    return count == 1 ? found : nullptr;
}

QString WindowFixture::takeDialog() {
    QMessageBox* found = onlyDialog();
    // When there is not exactly one box, nothing is closed.
    if (!found) return {};
    const QString text = found->text();
    found->done(0);
    QApplication::processEvents();
    return text;
}

void WindowFixture::enterInputs(const QString& d, const QString& hr, const QString& frk, bool weathered,
                                const QString& reduction, const QString& gammaCR) {
    MainWindow& win = *m_window;
    ui(win).cbe_dd->setEditText(d);
    ui(win).cbe_hr->setEditText(hr);
    ui(win).edt_frk->setText(frk);
    ui(win).ckb_zhongfenghua->setChecked(weathered);
    // The reduction text is set whatever the flag, so a test can leave text in the box with the
    // box unticked.
    ui(win).cbe_zhongfenghua->setEditText(reduction);
    ui(win).cbe_Gamacr->setEditText(gammaCR);
}

}  // namespace pilecalc::test
