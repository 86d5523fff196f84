// SPDX-License-Identifier: GPL-3.0-or-later
// A large record (a schedule imported, a project opened) has its texts laid out by a
// worker while the viewer is hidden. Whatever happens before the viewer comes on screen
// (piles computed after it, a second import, a new project, the worker still running),
// the memos then show exactly the record's lines, in the memo's font, and follow it on.
#include <QFile>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QThreadPool>

#include "AppTests.h"
#include "WindowFixture.h"

namespace {

QString joinedLines(const pilecalc::Lines& lines) {
    QStringList all;
    for (const auto& line : lines) all << QString::fromStdU16String(line);
    return all.join(u'\n');
}

// 400 piles: 24,000 lines of the book, enough for the worker to take the texts.
QByteArray bigSchedule(const char* prefix) {
    QByteArray csv = "桩号,桩径,嵌岩深度,岩石强度\n";
    for (int i = 0; i < 400; ++i) {
        csv += prefix + QByteArray::number(i) + "," + QByteArray::number(1000 + 10 * (i % 50)) + "," +
               (i % 2 ? "1.5d" : "3000") + "," + QByteArray::number(20 + i % 30) + "\n";
    }
    return csv;
}

enum class Before { Nothing, WaitForWorker, ComputeTwoPiles, ImportAgain, NewProject };

}  // namespace

Q_DECLARE_METATYPE(Before)

class LargeRecordViewerTest : public QObject {
    Q_OBJECT
    PILECALC_WINDOW_FIXTURE
    QTemporaryDir files;

    QString writeSchedule(const char* name, const char* prefix) {
        const QString path = files.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bigSchedule(prefix));
        return path;
    }
    void importQuietly(const QString& path) {
        QCOMPARE(w().importScheduleFile(path), 400);
        QCOMPARE(pilecalc::test::WindowFixture::takeDialog(), QString("导入 400 根桩，0 行有误"));
    }
    void memosShowTheRecord() {
        QCOMPARE(ui(w()).meo_jisuanjieguo_Doc->toPlainText(), joinedLines(w().bookLines()));
        QCOMPARE(ui(w()).meo_jisuanjieguo_Xls->toPlainText(), joinedLines(w().tableLines()));
        for (QPlainTextEdit* memo : {ui(w()).meo_jisuanjieguo_Doc, ui(w()).meo_jisuanjieguo_Xls})
            QCOMPARE(memo->document()->defaultFont(), memo->font());
    }

  private slots:
    void init() {
        fixture.start();
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
    }
    void cleanup() {
        QThreadPool::globalInstance()->waitForDone();
        PILECALC_FINISH_WINDOW_TEST();
    }

    void memosShowTheRecordWhateverCameBefore_data() {
        QTest::addColumn<Before>("before");
        QTest::newRow("viewed at once, the worker still busy") << Before::Nothing;
        QTest::newRow("viewed once the worker is done") << Before::WaitForWorker;
        QTest::newRow("two piles computed before viewing") << Before::ComputeTwoPiles;
        QTest::newRow("a second import before viewing") << Before::ImportAgain;
        QTest::newRow("a new project before viewing") << Before::NewProject;
    }
    void memosShowTheRecordWhateverCameBefore() {
        QFETCH(Before, before);
        QVERIFY(w().runCompute());  // a pile typed first: the memos hold its texts
        importQuietly(writeSchedule("东.csv", "东-"));
        QCOMPARE(w().pileCount(), 401);
        switch (before) {
            case Before::Nothing:
                break;
            case Before::WaitForWorker:
                QThreadPool::globalInstance()->waitForDone();
                break;
            case Before::ComputeTwoPiles:
                QVERIFY(w().runCompute());
                QVERIFY(w().runCompute());
                QCOMPARE(w().pileCount(), 403);
                break;
            case Before::ImportAgain:
                importQuietly(writeSchedule("西.csv", "西-"));
                QCOMPARE(w().pileCount(), 801);
                break;
            case Before::NewProject:
                w().newProject();
                QCOMPARE(w().pileCount(), 0);
                QVERIFY(w().runCompute());
                break;
        }
        w().cbt_ViewClick();
        memosShowTheRecord();

        // The memos follow the record on, font size included.
        w().cbt_ExitClick();
        QVERIFY(w().runCompute());
        w().cbt_ViewClick();
        memosShowTheRecord();
        ui(w()).tcb_meoFontSize->setValue(ui(w()).tcb_meoFontSize->value() + 3);
        memosShowTheRecord();
        w().cbt_sanchuClick();
        memosShowTheRecord();
    }
};

static pilecalc::test::RegisterTest<LargeRecordViewerTest> registerLargeRecordViewer;
#include "LargeRecordViewerTest.moc"
