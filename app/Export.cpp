// SPDX-License-Identifier: GPL-3.0-or-later
// Print and export of what the window shows: the results viewer's text (the
// calculation book or the summary table) and the optimisation list on screen.
// A PDF carries the text exactly as the viewer lays it out; a workbook carries the
// table's figures as numbers (the book has no table form: its workbook is the
// summary table of the same piles).
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <functional>

#include "app/BackgroundSave.h"
#include "app/MainWindow.h"
#include "app/MemoFont.h"
#include "app/OptimisationLayer.h"
#include "app/OptimisationViews.h"
#include "documents/PdfReport.h"
#include "documents/XlsxWorkbook.h"
#include "optimisation/ListFileLines.h"
#include "optimisation/ListSheet.h"
#include "platform/Clock.h"
#include "platform/DocumentsFolder.h"
#include "platform/ErrorReport.h"
#include "platform/MessageDialog.h"
#include "platform/NativePath.h"
#include "reports/SheetTable.h"
#include "reports/SummaryTable.h"

using namespace pilecalc;

namespace {

const QString kBookTitle = QStringLiteral("嵌岩桩计算书");
// The table's head below its title line: rule, the two heading lines, rule.
constexpr std::size_t kRepeatedHeadFirst = 1;
constexpr std::size_t kRepeatedHeadLines = 4;

bool isXlsx(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}
bool isPdf(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

QString unknownFormat(const QString& path) {
    return QStringLiteral("无法导出为“%1”：请选择 .pdf 或 .xlsx 文件").arg(QFileInfo(path).fileName());
}

// A list of a million piles takes a while to export: the cursor says so until it is done.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The writers' own reason, named with the file for the user.
QString failed(const QString& path, const QString& reason) {
    return reason.isEmpty() ? QString()
                            : QStringLiteral("无法导出“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
}
// Both formats are written on a worker thread while the window waits for them as for
// a save: a long export shows the busy cursor and its progress on status, Esc stops it
// and leaves no file (an earlier one stays as it was).
QString exportOnWorker(QWidget& window, QLabel* status, const QString& path,
                       const std::function<QString(documents::SaveControl&)>& write) {
    const documents::SaveOutcome outcome = app::runExport(window, status, [&](documents::SaveControl& control) {
        documents::SaveOutcome done;
        done.error = write(control);
        done.ok = done.error.isEmpty();
        done.stopped = control.stop;
        return done;
    });
    if (outcome.stopped) return {};  // the user stopped it: nothing to report
    return failed(path, outcome.error);
}

QString workbook(QWidget& window, QLabel* status, const QString& path, const SheetTable& table) {
    return exportOnWorker(window, status, path, [&](documents::SaveControl& control) {
        return QString::fromStdString(
            documents::writeWorkbook(platform::nativePath(path), table, documents::kXlsxSheetRows, &control));
    });
}

QString pdf(QWidget& window, QLabel* status, const QString& path, const documents::PrintText& page,
            const LineSource& lines) {
    return exportOnWorker(window, status, path, [&](documents::SaveControl& control) {
        return documents::writePdf(path, page, lines, &control);
    });
}

}  // namespace

documents::PrintText MainWindow::viewerPrintText() const {
    documents::PrintText text;
    const bool book = viewerPage() == app::ViewerPage::Book;
    text.lines = m_state.record.lines(book ? ReportText::Book : ReportText::Table);
    text.title = kBookTitle;
    // A project's name heads every page, so a printed page says which project it belongs to.
    if (!m_projectInfo.name.empty()) text.title = QString::fromStdU16String(m_projectInfo.name) + u' ' + kBookTitle;
    text.orientation = book ? QPageLayout::Portrait : QPageLayout::Landscape;
    if (!book) {
        text.repeatFirst = kRepeatedHeadFirst;
        text.repeatCount = kRepeatedHeadLines;
    }
    text.font = app::memoFont(12);
    return text;
}

QString MainWindow::exportViewerTo(const QString& path) {
    if (m_state.record.pileCount() == 0) return QStringLiteral("没有可导出的计算结果");
    if (isPdf(path)) {
        const documents::PrintText text = viewerPrintText();
        return pdf(*this, viewerProgressLine(), path, text, LinesSource(text.lines));
    }
    if (isXlsx(path))
        return workbook(*this, viewerProgressLine(), path, summarySheet(m_state.record, decimalSeparator()));
    return unknownFormat(path);
}

QString MainWindow::exportListTo(const QString& path) {
    std::u16string titleWord;
    const ResultList* rows = shownList(&titleWord);
    if (!rows) return QStringLiteral("没有可导出的优化结果");
    const Lines footer = SummaryFooter(platform::timeText(m_state.clock(), QLocale()).toStdU16String());
    if (isPdf(path)) {
        // The pages are laid out from the list itself, a line at a time.
        documents::PrintText page;
        page.title = QString::fromStdU16String(titleWord);
        page.orientation = QPageLayout::Landscape;
        page.repeatFirst = kRepeatedHeadFirst;
        page.repeatCount = kRepeatedHeadLines;
        page.font = app::memoFont(12);
        return pdf(*this, m_optimisation->messageLine(), path, page, ResultListLines(*rows, titleWord, footer));
    }
    if (isXlsx(path))
        return workbook(*this, m_optimisation->messageLine(), path, listSheet(*rows, titleWord, footerNotes(footer)));
    return unknownFormat(path);
}

void MainWindow::printViewerPage() {
    if (m_state.record.pileCount() == 0) return;
    const documents::PrintText text = viewerPrintText();
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageLayout(documents::printPageLayout(text));
    printer->setDocName(text.title);
    auto* preview = new QPrintPreviewDialog(printer, this);
    preview->setObjectName(QStringLiteral("dlg_PrintPreview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // The text as it was when the preview opened; the printer lives as long as the preview.
    connect(preview, &QPrintPreviewDialog::paintRequested, preview,
            [text](QPrinter* target) { documents::paintText(*target, text); });
    connect(preview, &QObject::destroyed, [printer] { delete printer; });
    preview->open();
}

// The save dialog of both exports, opened without waiting: the export runs when a
// name is chosen. Its extension decides the format; a name without one takes the
// selected filter's.
void MainWindow::openExportDialog(const QString& baseName, bool list) {
    const platform::FolderLookup folder = platform::prepareDocumentsFolder();
    // Titled with the program's name, as its message boxes are: the file dialog is a
    // window of its own on the taskbar.
    auto* dialog = new QFileDialog(this, platform::programDisplayName(), folder.ok() ? folder.path : QString());
    dialog->setObjectName(QStringLiteral("dlg_Export"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("Excel 工作簿 (*.xlsx)")});
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->selectFile(baseName + QStringLiteral(".pdf"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
        dialog->setDefaultSuffix(filter.contains(QLatin1String("xlsx")) ? QStringLiteral("xlsx")
                                                                        : QStringLiteral("pdf"));
    });
    connect(dialog, &QFileDialog::fileSelected, this, [this, list](const QString& path) {
        platform::runGuarded(this, [&] {
            QString error;
            {
                const BusyCursor busy;
                error = list ? exportListTo(path) : exportViewerTo(path);
            }
            if (!error.isEmpty()) platform::showErrorReport(this, error);
        });
    });
    dialog->open();
}

void MainWindow::exportViewerPage() {
    if (m_state.record.pileCount() == 0) return;
    const bool book = viewerPage() == app::ViewerPage::Book;
    openExportDialog(book ? QStringLiteral("嵌岩桩计算书(依据JTS167-4-2012)_文本")
                          : QStringLiteral("嵌岩桩计算书(依据JTS167-4-2012)_表格"),
                     false);
}

void MainWindow::exportShownList() {
    std::u16string titleWord;
    if (!shownList(&titleWord)) return;
    openExportDialog(QString::fromStdU16String(titleWord) + QStringLiteral("(依据JTS167-4-2012)_表格"), true);
}
