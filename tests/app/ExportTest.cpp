// SPDX-License-Identifier: GPL-3.0-or-later
// Print and export of the viewer's text and of the optimisation list on screen. The
// PDFs are read back with poppler's pdftotext and pdfinfo, the workbooks with openpyxl:
// tools that share nothing with the writers.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "AppTests.h"
#include "OptimisationTestKit.h"
#include "WindowFixture.h"
#include "app/BackgroundSave.h"
#include "optimisation/ResultList.h"
#include "platform/Clock.h"
#include "reports/SummaryTable.h"
#include "reports/TextColumns.h"
#include "support/WorkbookReader.h"

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString withoutBlanks(QString line) { return line.remove(QRegularExpression(QStringLiteral("\\s"))); }

// The lines of a text, blanks taken out and empty lines left out.
QStringList compact(const pilecalc::Lines& lines, std::size_t first = 0, std::size_t count = SIZE_MAX) {
    QStringList out;
    for (std::size_t i = first; i < lines.size() && i - first < count; ++i) {
        const QString l = withoutBlanks(QString::fromStdU16String(lines[i]));
        if (!l.isEmpty()) out << l;
    }
    return out;
}

struct PdfPages {
    QStringList heads;             // first line of each page, blanks out
    QList<QStringList> pageLines;  // the other lines of each page, blanks out, empty ones dropped
    QStringList sizes;             // "595.276 x 841.89" of each page
};

PdfPages readPdf(const QString& path) {
    PdfPages pdf;
    QStringList pages = run("pdftotext", {"-layout", path, "-"}).split(u'\f');
    if (!pages.isEmpty() && withoutBlanks(pages.last()).isEmpty()) pages.removeLast();
    for (const QString& page : pages) {
        QStringList lines;
        for (const QString& l : page.split(u'\n')) {
            const QString c = withoutBlanks(l);
            if (!c.isEmpty()) lines << c;
        }
        pdf.heads << (lines.isEmpty() ? QString() : lines.takeFirst());
        pdf.pageLines << lines;
    }
    const QRegularExpression size(QStringLiteral("Page +\\d+ size: +([0-9.]+ x [0-9.]+) pts"));
    auto it = size.globalMatch(run("pdfinfo", {"-f", "1", "-l", "100000", path}));
    while (it.hasNext()) pdf.sizes << it.next().captured(1);
    return pdf;
}

// What the window showed while an export ran: a timer of 10 ms records each of its
// firings, the longest wait between two of them, and the progress texts of one label.
struct ExportWatch {
    QStringList progress;
    bool busyCursor = false;
    int firings = 0;
    qint64 longestWaitMs = 0;
    qint64 lastFiringMs = -1;
    qint64 durationMs = 0;  // the whole export, start to return
};

// The longest the window may wait while an export runs. A release build answers within
// tens of milliseconds; the sanitizers' instrumented builds run several times slower and
// share the two cores with other tests. An export on the window's own thread would hold
// it for whole seconds in either.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr qint64 kLongestWaitMs = 400;
#else
constexpr qint64 kLongestWaitMs = 100;
#endif

// A4 in whole points, as the PDF's media box gives it.
const QString kPortrait = "595 x 842";
const QString kLandscape = "842 x 595";

}  // namespace

class ExportTest : public QObject {
    Q_OBJECT
    PILECALC_WINDOW_FIXTURE

    void computePiles(int count) {
        const char* diameters[] = {"1000", "1200", "1500", "1800", "2000"};
        const char* depths[] = {"1.0d", "3000", "1.5d"};
        for (int k = 0; k < count; ++k) {
            ui(w()).cbe_dd->setEditText(diameters[k % 5]);
            ui(w()).cbe_hr->setEditText(depths[k % 3]);
            ui(w()).popbox_jingdu->setCurrentIndex(k % 5);
            ui(w()).cbt_compute->click();
        }
        QCOMPARE(w().pileCount(), count);
    }
    QString documentsFile(const QString& name) { return QDir(fixture.documents()).filePath(name); }

    // The pages must hold the text's lines in order, each page under a running head with
    // the title and its number, later pages of a table under its repeated head lines.
    void checkPages(const PdfPages& pdf, const pilecalc::Lines& text, const QString& title, std::size_t repeated) {
        const QStringList head = compact(text, 1, repeated);
        QStringList lines;
        const int m = static_cast<int>(pdf.pageLines.size());
        for (int n = 0; n < m; ++n) {
            QCOMPARE(pdf.heads[n], QString("%1第%2页共%3页").arg(title).arg(n + 1).arg(m));
            QStringList page = pdf.pageLines[n];
            if (n > 0 && repeated > 0) {
                QCOMPARE(page.mid(0, head.size()), head);
                page = page.mid(head.size());
            }
            lines << page;
        }
        QCOMPARE(lines, compact(text));
        QVERIFY(lines.last().startsWith("计算时间："));
    }

  private slots:
    void init() { fixture.start(); }
    void cleanup() { PILECALC_FINISH_WINDOW_TEST(); }

    // Three piles' book: four portrait A4 pages (a 12 pt grid) whose text is the
    // book's lines, the memo's font embedded.
    void bookAsPdfOnPortraitPages() {
        computePiles(3);
        const QString path = documentsFile("book.pdf");
        QCOMPARE(w().exportViewerTo(path), QString());
        const PdfPages pdf = readPdf(path);
        QCOMPARE(pdf.pageLines.size(), 4);
        QCOMPARE(pdf.sizes, QStringList(4, kPortrait));
        checkPages(pdf, w().bookLines(), "嵌岩桩计算书", 0);

        const QStringList fonts = run("pdffonts", {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString& font : fonts) {
            QVERIFY2(font.contains("WenQuanYi") || font.contains("SimHei"), qPrintable(font));
            QVERIFY2(font.contains(QRegularExpression(" yes +(yes|no) +yes ")), qPrintable(font));  // embedded, unicode
        }
    }

    // The table: landscape pages, the column heads repeated on every later page, and
    // the characters of each line on one grid: the same column in the PDF as in the
    // text (an ideograph two columns).
    void tableAsPdfOnLandscapePagesWithItsHeadRepeated_data() {
        QTest::addColumn<int>("piles");
        QTest::addColumn<int>("pages");
        QTest::newRow("thirtyPilesFitOnePage") << 30 << 1;
        QTest::newRow("seventyPilesTakeTwoPages") << 70 << 2;
    }
    void tableAsPdfOnLandscapePagesWithItsHeadRepeated() {
        QFETCH(int, piles);
        QFETCH(int, pages);
        computePiles(piles);
        ui(w()).cbt_View->click();
        ui(w()).cbt_PageBook->click();
        QCOMPARE(w().viewerPage(), pilecalc::app::ViewerPage::Table);
        const QString path = documentsFile("table.pdf");
        QCOMPARE(w().exportViewerTo(path), QString());
        const PdfPages pdf = readPdf(path);
        QCOMPARE(pdf.pageLines.size(), pages);
        QCOMPARE(pdf.sizes, QStringList(pages, kLandscape));
        checkPages(pdf, w().tableLines(), "嵌岩桩计算书", 4);

        // Every word starts where its column puts it: x = left + column * cell for one
        // left edge and one cell width across the whole row, an ideograph two cells.
        const QString boxes = run("pdftotext", {"-bbox", path, "-"});
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        for (int n : {1, piles}) {
            const QString row = QString::fromStdU16String(w().tableLines()[4 + static_cast<std::size_t>(n)]);
            QList<int> columns;
            const QRegularExpression figure(QStringLiteral("\\S+"));
            for (auto it = figure.globalMatch(row); it.hasNext();)
                columns << pilecalc::DisplayWidth(row.left(it.next().capturedStart()).toStdU16String());
            QList<double> starts;
            QString lineY;
            for (auto it = word.globalMatch(boxes); it.hasNext();) {
                const auto m = it.next();
                if (m.captured(3) == QString("ZH%1").arg(n)) lineY = m.captured(2);
                if (!lineY.isEmpty() && m.captured(2) == lineY) starts << m.captured(1).toDouble();
                if (!lineY.isEmpty() && m.captured(2) != lineY) break;
            }
            QCOMPARE(starts.size(), columns.size());
            const double cell = (starts.last() - starts.first()) / (columns.last() - columns.first());
            for (int k = 0; k < columns.size(); ++k)
                QVERIFY2(std::abs(starts[k] - (starts.first() + (columns[k] - columns.first()) * cell)) < 0.01,
                         qPrintable(QString("word %1 of ZH%2").arg(k).arg(n)));
        }
    }

    // The viewer's workbook is the summary table of the same piles, whatever the page.
    void viewerWorkbookHoldsTheTable() {
        computePiles(5);
        const QString path = documentsFile("table.xlsx");
        QCOMPARE(w().exportViewerTo(path), QString());
        QString error;
        const auto sheets = pilecalc::test::readWorkbook(path, &error);
        QVERIFY2(sheets.size() == 1, qPrintable(error));
        QCOMPARE(sheets[0].cells.at({6, 1}).value, std::string("ZH5"));
        QCOMPARE(sheets[0].cells.at({6, 17}).kind, 'n');
        QCOMPARE(sheets[0].frozen, std::string("A2"));
        QVERIFY(!w().exportViewerTo(documentsFile("table.txt")).isEmpty());  // neither format
        // A folder that is not there: the file's name and the reason in Chinese (the
        // workbook adds the system's own words in brackets), and nothing left behind.
        const QStringList reasons = {"无法创建文件（", "文件无法写入"};
        const QStringList names = {"missing/table.xlsx", "missing/table.pdf"};
        for (int k = 0; k < names.size(); ++k) {
            const QString error = w().exportViewerTo(documentsFile(names[k]));
            const QString expected =
                QString("无法导出“%1”：%2").arg(QDir::toNativeSeparators(documentsFile(names[k])), reasons[k]);
            QVERIFY2(error.startsWith(expected), qPrintable(error));
        }
        QCOMPARE(QDir(fixture.documents()).entryList(QDir::Files), QStringList{"table.xlsx"});
    }

    // The list on screen, raw and then filtered: its 17 columns, numbers as numbers,
    // each cell showing the list's text (the pile numbers those of the list file).
    void listWorkbookHoldsTheListOnScreen() {
        w().show();
        w().cbt_YouHuaClick();
        pilecalc::test::writeRanges(w(), pilecalc::test::defaultRanges());
        ui(w()).cbt_YHcompute->click();
        for (bool filtered : {false, true}) {
            if (filtered) {
                pilecalc::test::writeFilterBounds(w(), "10000", "20000");
                ui(w()).cbt_YHsaixuan->click();
                QVERIFY(!ui(w()).Grid3_Youhuasaixuan->isHidden());
            }
            QTableView* view = filtered ? ui(w()).Grid3_Youhuasaixuan : ui(w()).Grid2_Youhuajieguo;
            const QList<QStringList> cells = pilecalc::test::listCells(view);
            QVERIFY(!cells.isEmpty());
            const QString path = documentsFile(filtered ? "filtered.xlsx" : "raw.xlsx");
            QCOMPARE(w().exportListTo(path), QString());
            QString error;
            const auto sheets = pilecalc::test::readWorkbook(path, &error);
            QVERIFY2(sheets.size() == 1, qPrintable(error));
            const auto& s = sheets[0];
            QCOMPARE(QString::fromStdString(s.name),
                     filtered ? QString("嵌岩桩优化计算筛选结果") : QString("嵌岩桩优化计算原始结果"));
            QCOMPARE(s.cells.at({1, 3}).value, std::string("Qcd(kN)"));
            const int digits = QString::number(cells.size()).size();
            for (int r = 0; r < cells.size(); ++r) {
                QCOMPARE(QString::fromStdString(s.cells.at({r + 2, 1}).value),
                         QString("ZH-%1").arg(r + 1, digits, 10, QChar('0')));
                for (int c = 1; c < 16; ++c) {
                    const auto it = s.cells.find({r + 2, c + 1});
                    const QString shown =
                        it == s.cells.end() ? QString() : QString::fromStdString(pilecalc::test::shownText(it->second));
                    QCOMPARE(shown, cells[r][c].trimmed());
                }
                for (int c : {1, 2, 4, 9, 12, 14}) QCOMPARE(s.cells.at({r + 2, c + 1}).kind, 'n');
                QCOMPARE(s.cells.at({r + 2, 6}).kind, 's');  // 是 / 否
            }
            QVERIFY(s.cells.at({static_cast<int>(cells.size()) + 4, 1}).value.starts_with("计算时间："));

            // The PDF of the same list: landscape, its lines those of the list file.
            const QString pdfPath = documentsFile(filtered ? "filtered.pdf" : "raw.pdf");
            QCOMPARE(w().exportListTo(pdfPath), QString());
            const std::u16string word = filtered ? u"嵌岩桩优化计算筛选结果" : u"嵌岩桩优化计算原始结果";
            pilecalc::Lines lines = w().shownList()->tableLines(word);
            for (const auto& l : pilecalc::SummaryFooter(
                     pilecalc::platform::timeText(pilecalc::test::fixedTime(), QLocale()).toStdU16String()))
                lines.push_back(l);
            const PdfPages pdf = readPdf(pdfPath);
            QCOMPARE(pdf.sizes, QStringList(pdf.pageLines.size(), kLandscape));
            checkPages(pdf, lines, QString::fromStdU16String(word), 4);
        }
    }

    // A PDF of a long list is written on a worker: the window keeps answering (a timer
    // fires at least every 100 ms throughout), shows the busy cursor and "导出中 n %" on
    // its status line, and Esc stops the export without a file (an earlier one stays).
    // An export that runs to its end gives the list's pages; the status line gets its
    // text back either way. The viewer's export shows its progress in the save notice's
    // place, which is hidden again afterwards.
    void longPdfExportRunsOnAWorkerAndStopsOnEsc() {
        w().show();
        w().cbt_YouHuaClick();
        pilecalc::test::writeRanges(
            w(), {{"1000", "1990", "10"}, {"1.0d", "10.9d", "0.1d"}, {"10", "11", "1"}});  // 20,000 rows
        ui(w()).cbt_YHcompute->click();
        QCOMPARE(ui(w()).Grid2_Youhuajieguo->model()->rowCount(), 20000);
        const QString statusBefore = ui(w()).lb_YHxingxi->text();
        pilecalc::app::setQuietSaveForTesting(std::chrono::milliseconds(0));
        const auto restore = qScopeGuard([] { pilecalc::app::setQuietSaveForTesting(std::chrono::milliseconds(500)); });

        // Runs the export with the watching timer; pressing Esc at the second progress text seen.
        const auto exportWatched = [&](const QString& path, const char* progressLine, bool pressEsc, ExportWatch& watch,
                                       bool list) {
            QElapsedTimer clock;
            clock.start();
            QTimer timer;
            timer.setInterval(10);
            connect(&timer, &QTimer::timeout, this, [&] {
                const qint64 now = clock.elapsed();
                if (watch.lastFiringMs >= 0)
                    watch.longestWaitMs = std::max(watch.longestWaitMs, now - watch.lastFiringMs);
                watch.lastFiringMs = now;
                ++watch.firings;
                const auto* line = w().findChild<QLabel*>(progressLine);
                if (!line || !line->isVisible() || !line->text().startsWith("导出中 ")) return;
                const QString text = line->text();
                watch.progress << text;
                watch.busyCursor =
                    QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
                if (pressEsc && watch.progress.size() == 2) {
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(&w(), &esc);
                }
            });
            timer.start();
            const QString error = list ? w().exportListTo(path) : w().exportViewerTo(path);
            timer.stop();
            watch.durationMs = clock.elapsed();
            return error;
        };

        const QString path = documentsFile("long.pdf");
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier pdf");
        }
        ExportWatch stopped;
        QCOMPARE(exportWatched(path, "lb_YHxingxi", true, stopped, true), QString());  // stopped: no message
        QVERIFY2(stopped.progress.size() >= 2, qPrintable(stopped.progress.join(", ")));
        QVERIFY2(QRegularExpression("^导出中 \\d{1,3} %$").match(stopped.progress.first()).hasMatch(),
                 qPrintable(stopped.progress.first()));
        QVERIFY(stopped.busyCursor);
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier pdf"));
        QCOMPARE(QDir(fixture.documents()).entryList(QDir::Files), QStringList{"long.pdf"});
        QCOMPARE(ui(w()).lb_YHxingxi->text(), statusBefore);

        ExportWatch finished;
        QCOMPARE(exportWatched(path, "lb_YHxingxi", false, finished, true), QString());
        QVERIFY(!finished.progress.isEmpty());
        QVERIFY2(finished.firings >= 5, qPrintable(QString::number(finished.firings)));
        // On a machine busy with other work the scheduler alone can delay the window's
        // thread past the bound; the export then takes as many times longer, while an
        // export on the window's thread would hold it for the whole export.
        QVERIFY2(finished.longestWaitMs <= kLongestWaitMs || finished.longestWaitMs * 8 <= finished.durationMs,
                 qPrintable(QStringLiteral("longest wait %1 ms of an export of %2 ms")
                                .arg(finished.longestWaitMs)
                                .arg(finished.durationMs)));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(ui(w()).lb_YHxingxi->text(), statusBefore);
        const PdfPages pdf = readPdf(path);
        // 20,000 rows, a repeated head of 4 lines: hundreds of landscape pages.
        QVERIFY2(pdf.pageLines.size() > 400, qPrintable(QString::number(pdf.pageLines.size())));
        QCOMPARE(pdf.heads.last(), QString("嵌岩桩优化计算原始结果第%1页共%1页").arg(pdf.pageLines.size()));
        QVERIFY(pdf.pageLines.last().last().startsWith("计算时间："));
        QVERIFY(std::any_of(pdf.pageLines.last().begin(), pdf.pageLines.last().end(),
                            [](const QString& line) { return line.startsWith("ZH-20000圆桩"); }));
        QCOMPARE(QDir(fixture.documents()).entryList(QDir::Files), QStringList{"long.pdf"});

        // The viewer: the book's progress in the save notice's place.
        ui(w()).cbt_YHfanhui->click();
        computePiles(400);  // a book of some 24,000 lines: long enough to be watched on a fast machine
        ui(w()).cbt_View->click();
        ExportWatch viewer;
        QCOMPARE(exportWatched(documentsFile("book.pdf"), "lb_saveNotice", false, viewer, false), QString());
        QVERIFY2(!viewer.progress.isEmpty(), "no progress in the notice's place");
        QVERIFY(w().findChild<QLabel*>("lb_saveNotice")->isHidden());
        QVERIFY(QFile::exists(documentsFile("book.pdf")));
    }

    // The buttons: a print preview and the export dialogs open without blocking; the
    // export dialog starts in the documents folder with the text file's base name, and
    // choosing a name writes the format its extension names.
    void buttonsOpenPreviewAndExportDialogs() {
        w().show();
        computePiles(2);
        ui(w()).cbt_View->click();
        QVERIFY(ui(w()).cbt_Print->isVisible());
        ui(w()).cbt_Print->click();
        auto* preview = w().findChild<QPrintPreviewDialog*>("dlg_PrintPreview");
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        preview->close();

        ui(w()).cbt_Export->click();
        auto* dialog = w().findChild<QFileDialog*>("dlg_Export");
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("嵌岩桩承载力计算"));
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(fixture.documents()).canonicalPath());
        QCOMPARE(dialog->findChild<QLineEdit*>()->text(), QString("嵌岩桩计算书(依据JTS167-4-2012)_文本.pdf"));
        dialog->selectFile(documentsFile("chosen.xlsx"));
        static_cast<QDialog*>(dialog)->accept();
        QVERIFY(QFile::exists(documentsFile("chosen.xlsx")));
        QVERIFY(!QFile::exists(documentsFile("chosen.xlsx.partial")));

        ui(w()).cbt_Exit->click();
        w().cbt_YouHuaClick();
        pilecalc::test::writeRanges(w(), pilecalc::test::defaultRanges());
        ui(w()).cbt_YHcompute->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the first dialog is gone
        ui(w()).cbt_YHexport->click();
        auto* listDialog = w().findChild<QFileDialog*>("dlg_Export");
        QVERIFY(listDialog && listDialog->isVisible());
        QCOMPARE(listDialog->windowTitle(), QString("嵌岩桩承载力计算"));
        QCOMPARE(listDialog->findChild<QLineEdit*>()->text(),
                 QString("嵌岩桩优化计算原始结果(依据JTS167-4-2012)_表格.pdf"));
        listDialog->selectFile(documentsFile("list"));  // no extension: the filter's, PDF
        static_cast<QDialog*>(listDialog)->accept();
        QVERIFY(QFile::exists(documentsFile("list.pdf")));
    }
};

static pilecalc::test::RegisterTest<ExportTest> registerExport;
#include "ExportTest.moc"
