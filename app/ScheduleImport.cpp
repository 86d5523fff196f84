// SPDX-License-Identifier: GPL-3.0-or-later
// Pile schedules in the window: "导入桩位表…" records every valid row of a schedule as a
// pile of the book and the table, under its 桩号 where the schedule names one, and lists
// the rows that failed; "导出桩位表模板…" writes a workbook to fill in.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <vector>

#include "app/MainLayer.h"
#include "app/MainWindow.h"
#include "app/ResultsViewer.h"
#include "cli/ResultFiles.h"
#include "platform/Clock.h"
#include "platform/DocumentsFolder.h"
#include "platform/MessageDialog.h"
#include "project/Project.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleResults.h"

namespace {

QString q(const std::u16string& s) { return QString::fromStdU16String(s); }

// The failing rows shown at once under the summary; all of them are in the details.
constexpr int kRowsShownAtOnce = 10;

QString scheduleFolder(const QString& projectPath) {
    return projectPath.isEmpty() ? pilecalc::platform::documentsFolder() : QFileInfo(projectPath).absolutePath();
}

}  // namespace

void MainWindow::buildScheduleActions() {
    m_projectMenu->addSeparator();
    act_ImportSchedule = m_projectMenu->addAction(QStringLiteral("导入桩位表…"));
    act_ImportSchedule->setObjectName(QStringLiteral("act_ImportSchedule"));
    act_ExportScheduleTemplate = m_projectMenu->addAction(QStringLiteral("导出桩位表模板…"));
    act_ExportScheduleTemplate->setObjectName(QStringLiteral("act_ExportScheduleTemplate"));
    connect(act_ImportSchedule, &QAction::triggered, this, &MainWindow::importScheduleDialog);
    connect(act_ExportScheduleTemplate, &QAction::triggered, this, &MainWindow::exportScheduleTemplateDialog);
}

void MainWindow::importScheduleDialog() {
    auto* dialog = new QFileDialog(this, QStringLiteral("导入桩位表"), scheduleFolder(m_projectPath),
                                   QStringLiteral("桩位表 (*.xlsx *.csv)"));
    dialog->setObjectName(QStringLiteral("dlg_ImportSchedule"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { importScheduleFile(path); });
    dialog->open();
}

int MainWindow::importScheduleFile(const QString& path) {
    namespace schedule = pilecalc::schedule;
    const char16_t sep = decimalSeparator();
    const schedule::Schedule table = schedule::readScheduleFile(path, sep);
    if (!table.ok()) {
        pilecalc::platform::showMessage(
            this, QStringLiteral("无法读取桩位表“%1”：%2").arg(QDir::toNativeSeparators(path), q(table.error)));
        return -1;
    }
    // Each row as the compute button would take it with the precision now selected; one
    // reading of the clock for the whole import, as it happens at one moment.
    const pilecalc::PrecisionMode mode = m_mainLayer->precisionMode();
    const schedule::ScheduleResults results = schedule::computeSchedule(table, mode, sep);
    const std::u16string time = pilecalc::platform::timeText(m_state.clock(), QLocale()).toStdU16String();
    std::vector<pilecalc::RecordedPile> piles;
    piles.reserve(static_cast<std::size_t>(results.computedCount));
    QStringList failures;
    for (std::size_t i = 0; i < results.outcomes.size(); ++i) {
        const schedule::RowOutcome& outcome = results.outcomes[i];
        const schedule::ScheduleRow& row = table.rows[i];
        if (!outcome.computed) {
            failures << q(schedule::rowFailureText(results, i));
            continue;
        }
        piles.push_back({row.inputs, row.reading.pile, outcome.result, mode, time, row.name});
    }
    const int imported = static_cast<int>(piles.size());
    // A session must stay one that saves to a project file that opens again.
    const std::size_t total = static_cast<std::size_t>(m_state.record.pileCount()) + piles.size();
    if (total > pilecalc::project::kMaxPiles) {
        pilecalc::platform::showMessage(this, QStringLiteral("无法导入桩位表“%1”：导入后共 %2 根桩，%3")
                                                  .arg(QDir::toNativeSeparators(path))
                                                  .arg(total)
                                                  .arg(QString::fromUtf16(pilecalc::project::kTooManyPiles)));
        return -1;
    }
    if (imported > 0) {
        if (m_state.record.pileCount() == 0) m_pileSeparator = sep;
        m_mainLayer->recordPiles(std::move(piles));
        m_viewer->showRecord();
        projectChanged();
    }

    QStringList shown = failures.mid(0, kRowsShownAtOnce);
    if (failures.size() > kRowsShownAtOnce) shown << QStringLiteral("……");
    QMessageBox* box = pilecalc::platform::showMessage(
        this, QStringLiteral("导入 %1 根桩，%2 行有误").arg(imported).arg(failures.size()), shown.join(u'\n'),
        failures.join(u'\n'));
    box->setObjectName(QStringLiteral("dlg_ImportSummary"));
    return imported;
}

void MainWindow::exportScheduleTemplateDialog() {
    auto* dialog = new QFileDialog(this, QStringLiteral("导出桩位表模板"),
                                   QDir(scheduleFolder(m_projectPath)).filePath(QStringLiteral("桩位表模板.xlsx")),
                                   QStringLiteral("Excel 工作簿 (*.xlsx)"));
    dialog->setObjectName(QStringLiteral("dlg_ExportScheduleTemplate"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("xlsx"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { exportScheduleTemplate(path); });
    dialog->open();
}

bool MainWindow::exportScheduleTemplate(const QString& path) {
    // The writer's message names the file and the system's reason.
    const std::u16string error = pilecalc::cli::writeScheduleTemplate(QDir::toNativeSeparators(path));
    pilecalc::platform::showMessage(
        this, error.empty() ? QStringLiteral("桩位表模板已保存到“%1”").arg(QDir::toNativeSeparators(path)) : q(error));
    return error.empty();
}
