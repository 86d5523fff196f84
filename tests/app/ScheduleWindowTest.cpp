// SPDX-License-Identifier: GPL-3.0-or-later
// A sample of schedule rows typed into the real window: for every row the window's
// outputs, share labels and status line must read exactly as the schedule's results
// (the texts the command line writes), at two precision modes.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AppTests.h"
#include "WindowFixture.h"
#include "engine/ResultDisplay.h"
#include "schedule/CsvReading.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleResults.h"

using namespace pilecalc::schedule;

// Each row of one parsed schedule is typed into the window and computed there, and the window's
// fields, labels and pile count are compared with what computeSchedule produced for the same row.
class ScheduleWindowTest : public QObject {
    Q_OBJECT
    PILECALC_WINDOW_FIXTURE

  private slots:
    void init() { fixture.start(); }
    void cleanup() { PILECALC_FINISH_WINDOW_TEST(); }

    // The same integer serves as the combo box index and as the PrecisionMode value, so the test
    // assumes the combo's entries follow the enum's order.
    void rowsReadAsTheWindowShowsThem_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("two decimals") << 0;
        QTest::newRow("tens truncate") << 3;
    }
    void rowsReadAsTheWindowShowsThem() {
        QFETCH(int, mode);
        // The sheet mixes rows that compute with rows that fail at different checks (diameter,
        // depth, strength, reduction, γcR, overflow); the last assertion expects exactly six of
        // them to compute.
        const Schedule schedule = readSchedule(parseCsv(u"桩号,桩径,嵌岩深度,岩石强度,折减系数,γcR\n"
                                                        u"默认,1000,1.0d,25,0.70,1.80\n"
                                                        u"不折减,1200,3000,40,否,1.75\n"
                                                        u"超5倍,1000,7.5d,80,0.75,1.70\n"
                                                        u"低强度,1500,2.5d,9.9,0.80,\n"
                                                        u"γ提示,1000,1.5d,25,,1.5\n"
                                                        u"折减0,1000,1.0d,25,0,1.80\n"
                                                        u"桩径错,0,1.0d,0,0.70,1.80\n"
                                                        u"深度错,1000,1.5D,25,0.70,1.80\n"
                                                        u"深度不足,1000,900,25,0.70,1.80\n"
                                                        u"强度错,1000,1.0d,abc,0.70,1.80\n"
                                                        u"折减错,1000,1.0d,25,1.01,1.80\n"
                                                        u"γ错,1000,1.0d,5,0.70,1\n"
                                                        u"溢出,1e200,1.0d,25,0.70,1.80\n"),
                                               u'.');
        // A whole-sheet check only; failures of single rows are not reported here but in the
        // results' outcomes.
        QVERIFY(schedule.ok());
        const auto precision = static_cast<pilecalc::PrecisionMode>(mode);
        // Computed once up front with the same mode and decimal point, so every window result
        // below is compared against these texts.
        const ScheduleResults results = computeSchedule(schedule, precision, u'.');
        ui(w()).popbox_jingdu->setCurrentIndex(mode);  // hidden: selects the mode only
        // Counts the piles the window should hold by now; it grows only for rows whose outcome
        // computed, since a failing row records no pile.
        int recorded = 0;
        for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
            const ScheduleRow& row = schedule.rows[i];
            const QString name = QString::fromStdU16String(row.name);
            const pilecalc::PileInputTexts& in = row.inputs;
            // A cleared box leaves the reduction's own text as it was: the window does not read it.
            fixture.enterInputs(QString::fromStdU16String(in.d), QString::fromStdU16String(in.hr),
                                QString::fromStdU16String(in.frk), in.weathered,
                                in.weathered ? QString::fromStdU16String(in.reduction) : QStringLiteral("0.70"),
                                QString::fromStdU16String(in.gammaCR));
            // Each row differs from the one before, so its edits bring "计算" back.
            QVERIFY2(!ui(w()).cbt_compute->isHidden(), qPrintable(name));
            ui(w()).cbt_compute->click();
            const RowOutcome& outcome = results.outcomes[i];
            const std::vector<std::u16string> texts = resultRowTexts(results, i);
            // A failing row shows its status text in the status line and leaves the pile count
            // where the previous row left it.
            if (!outcome.computed) {
                QCOMPARE(ui(w()).lb_shuoming->text(), QString::fromStdU16String(outcome.status));
                QCOMPARE(w().pileCount(), recorded);
                continue;
            }
            ++recorded;
            QCOMPARE(w().pileCount(), recorded);
            QCOMPARE(ui(w()).lb_shuoming->text(), QString::fromStdU16String(pilecalc::passedStatusText(row.reading)));
            // Columns after the six schedule columns: 岩石坚硬程度, hr/d, ζs, ζp, Qcs, Qcp, Qck, shares, Qcd.
            const auto text = [&](std::size_t k) { return QString::fromStdU16String(texts[6 + k]); };
            QCOMPARE(ui(w()).edt_kesais->text(), text(2));
            QCOMPARE(ui(w()).edt_kesaip->text(), text(3));
            QCOMPARE(ui(w()).edt_Qrs->text(), text(4));
            QCOMPARE(ui(w()).edt_Qrp->text(), text(5));
            QCOMPARE(ui(w()).edt_Qrk->text(), text(6));
            QCOMPARE(ui(w()).edt_ra->text(), text(9));
            // An empty share gives the bare caption; a share text s gives the caption followed by
            // " [ s ]".
            const auto label = [](const char* caption, const QString& share) {
                return QString::fromUtf8(caption) + (share.isEmpty() ? QString() : " [ " + share + " ]");
            };
            QCOMPARE(ui(w()).lb_Qrs->text(), label("侧阻力Qcs(kN)", text(7)));
            QCOMPARE(ui(w()).lb_Qrp->text(), label("端阻力Qcp(kN)", text(8)));
        }
        // The window recorded one pile per computed row, and the fixed count of six catches any
        // change in how these rows are judged.
        QCOMPARE(recorded, results.computedCount);
        QCOMPARE(results.computedCount, 6);
    }
};

static pilecalc::test::RegisterTest<ScheduleWindowTest> registration;
#include "ScheduleWindowTest.moc"
