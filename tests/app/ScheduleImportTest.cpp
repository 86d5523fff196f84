// SPDX-License-Identifier: GPL-3.0-or-later
// Importing a pile schedule into the window: every valid row becomes a pile of the book
// and the table, in order, under its 桩号 where the schedule gives one and numbered by
// its place otherwise, exactly as the record step would have written it; the failing
// rows are listed with their messages; an unreadable file changes nothing. The template
// the window offers reads back as a schedule with one valid pile.
#include <QAction>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "AppTests.h"
#include "WindowFixture.h"
#include "platform/Clock.h"
#include "reports/RunRecord.h"
#include "schedule/Schedule.h"

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A pile as the record step records it from these texts at this mode and time.
pilecalc::RecordedPile expectedPile(const pilecalc::PileInputTexts& texts, pilecalc::PrecisionMode mode,
                                    const std::u16string& time, const std::u16string& name) {
    pilecalc::PileInputTexts reading = texts;
    if (!reading.weathered) reading.reduction.clear();
    const pilecalc::PileReading checked = pilecalc::readPileCase(reading, u'.');
    return {texts, checked.pile, pilecalc::computePile(checked.pile), mode, time, name};
}

}  // namespace

class ScheduleImportTest : public QObject {
    Q_OBJECT
    PILECALC_WINDOW_FIXTURE
    QTemporaryDir files;

  private slots:
    void init() {
        fixture.start();
        w().setClockForTesting([] { return pilecalc::test::fixedTime(); });
    }
    void cleanup() { PILECALC_FINISH_WINDOW_TEST(); }

    void projectMenuOffersImportAndTemplate() {
        auto* menu = w().findChild<QMenu*>("menu_GongCheng");
        QVERIFY(menu);
        const auto* import = w().findChild<QAction*>("act_ImportSchedule");
        const auto* templ = w().findChild<QAction*>("act_ExportScheduleTemplate");
        QVERIFY(import && templ);
        QCOMPARE(import->text(), QString("导入桩位表…"));
        QCOMPARE(templ->text(), QString("导出桩位表模板…"));
        QVERIFY(menu->actions().contains(const_cast<QAction*>(import)));
        QVERIFY(menu->actions().contains(const_cast<QAction*>(templ)));
    }

    // One pile typed first, then a schedule of named, unnamed and failing rows.
    void validRowsBecomePilesAndFailingRowsAreListed() {
        QVERIFY(w().runCompute());  // ZH1, the start pile
        pilecalc::RunRecord expected = w().runRecord();
        ui(w()).popbox_jingdu->setCurrentIndex(0);  // hidden: the mode the import records with
        const QString path = files.filePath("桩位表.csv");
        QVERIFY(writeFile(path, QString("桩号,桩径,嵌岩深度,岩石强度,折减系数,γcR,备注\r\n"
                                        "东-1,1200,1.5d,30,0.75,1.70,码头\r\n"
                                        ",1000,3000,40,否,,\r\n"
                                        "东-3,0,1.0d,25,0.70,1.80,\r\n"
                                        " 东-4 ,1500,2.0d,60,,1.80,\r\n"
                                        "东-5,1000,1.0d,abc,0.70,1.80,\r\n"
                                        "东\t6,1000,1.0d,25,0.70,1.80,\r\n")
                                    .toUtf8()));

        QCOMPARE(w().importScheduleFile(path), 3);
        QMessageBox* box = pilecalc::test::WindowFixture::onlyDialog();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QString("嵌岩桩承载力计算"));
        QCOMPARE(box->text(), QString("导入 3 根桩，3 行有误"));
        QCOMPARE(box->informativeText(), QString("第 4 行（列“桩径”）：桩身直径数据有错\n"
                                                 "第 6 行（列“岩石强度”）：岩石单轴抗压强度有错\n"
                                                 "第 7 行（列“桩号”）：桩号不能含有换行、制表符或控制字符"));
        QCOMPARE(box->detailedText(), box->informativeText());
        box->close();

        // The same piles through the record step: names, the unnamed one numbered ZH3.
        const std::u16string time =
            pilecalc::platform::timeText(pilecalc::test::fixedTime(), QLocale()).toStdU16String();
        const auto mode = pilecalc::PrecisionMode::TwoDecimals;
        expected.record(expectedPile({u"1200", u"1.5d", u"30", u"0.75", u"1.70", true}, mode, time, u"东-1"), u'.');
        expected.record(expectedPile({u"1000", u"3000", u"40", u"", u"1.80", false}, mode, time, u""), u'.');
        expected.record(expectedPile({u"1500", u"2.0d", u"60", u"", u"1.80", false}, mode, time, u"东-4"), u'.');
        QCOMPARE(w().pileCount(), 4);
        QVERIFY(w().bookLines() == expected.bookLines());
        QVERIFY(w().tableLines() == expected.tableLines());
        QVERIFY(w().tableLines()[7].starts_with(u"   ZH3 "));
        QCOMPARE(w().unsavedTexts(), 3);

        // "结果" leads to the imported piles; the viewer shows them.
        QVERIFY(!ui(w()).cbt_View->isHidden());
        QVERIFY(ui(w()).cbt_compute->isHidden());
        ui(w()).cbt_View->click();
        QCOMPARE(ui(w()).meo_jisuanjieguo_Doc->toPlainText().count("1.基桩编号: 东-4"), 1);
        QVERIFY(ui(w()).cbt_sanchu->isEnabled());
        QVERIFY(ui(w()).cbt_Save->isEnabled());
        w().cbt_ExitClick();

        // The project keeps the names; the next pile typed is numbered by its place.
        const auto project = w().currentProject();
        QCOMPARE(project.piles[1].name, std::u16string(u"东-1"));
        QCOMPARE(project.piles[2].name, std::u16string(u"ZH3"));
        QVERIFY(w().runCompute());
        QVERIFY(w().tableLines()[9].starts_with(u"   ZH5 "));
    }

    void unreadableSchedulesChangeNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no diameter column") << QByteArray("桩号,嵌岩深度,岩石强度\r\nA,1.0d,25\r\n") << "桩径";
        QTest::newRow("not a workbook") << QByteArray("PK\x03\x04 broken") << "";
    }
    void unreadableSchedulesChangeNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QVERIFY(w().runCompute());
        const pilecalc::Lines book = w().bookLines();
        const pilecalc::Lines table = w().tableLines();
        const QString path = files.filePath(reason.isEmpty() ? "坏.xlsx" : "缺列.csv");
        QVERIFY(writeFile(path, bytes));

        QCOMPARE(w().importScheduleFile(path), -1);
        const QString message = pilecalc::test::WindowFixture::takeDialog();
        QVERIFY2(message.startsWith("无法读取桩位表“" + QDir::toNativeSeparators(path) + "”："), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QCOMPARE(w().pileCount(), 1);
        QVERIFY(w().bookLines() == book);
        QVERIFY(w().tableLines() == table);
    }

    // Every session must save to a project that opens again: an import that would take
    // the session past a project's 50,000 piles records nothing.
    void importPastTheProjectLimitRecordsNothing() {
        QVERIFY(w().runCompute());
        const pilecalc::Lines book = w().bookLines();
        QByteArray csv = "桩径,嵌岩深度,岩石强度\n";
        for (int i = 0; i < 50000; ++i) csv += "1000,1.0d,25\n";
        const QString path = files.filePath("整港.csv");
        QVERIFY(writeFile(path, csv));
        QCOMPARE(w().importScheduleFile(path), -1);
        QCOMPARE(pilecalc::test::WindowFixture::takeDialog(),
                 "无法导入桩位表“" + QDir::toNativeSeparators(path) + "”：导入后共 50001 根桩，工程最多 50000 根桩");
        QCOMPARE(w().pileCount(), 1);
        QVERIFY(w().bookLines() == book);
    }

    void templateReadsBackAsASchedule() {
        const QString path = files.filePath("模板.xlsx");
        QVERIFY(w().exportScheduleTemplate(path));
        QCOMPARE(pilecalc::test::WindowFixture::takeDialog(),
                 "桩位表模板已保存到“" + QDir::toNativeSeparators(path) + "”");
        const pilecalc::schedule::Schedule schedule = pilecalc::schedule::readScheduleFile(path, u'.');
        QVERIFY(schedule.ok());
        QCOMPARE(schedule.rows.size(), std::size_t(1));
        QVERIFY(schedule.rows[0].ok());
        QCOMPARE(w().importScheduleFile(path), 1);
        QCOMPARE(pilecalc::test::WindowFixture::takeDialog(), QString("导入 1 根桩，0 行有误"));

        // A folder that does not exist: the reason, and no file.
        const QString nowhere = files.filePath("无此目录/模板.xlsx");
        QVERIFY(!w().exportScheduleTemplate(nowhere));
        QVERIFY(pilecalc::test::WindowFixture::takeDialog().startsWith("无法写入"));
        QVERIFY(!QFile::exists(nowhere));
    }
};

static pilecalc::test::RegisterTest<ScheduleImportTest> registerScheduleImport;
#include "ScheduleImportTest.moc"
