// SPDX-License-Identifier: GPL-3.0-or-later
// The Qcd chart of a 2,000,000-pile list (d 1000..2999 by 1, hr 1.0d..5.9d by 0.1d, frk
// 30..49 by 1): the window keeps answering while the chart is built, and a click on a
// drawn point picks the pile drawn there.
#include <QChartView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <vector>

#include "AppTests.h"
#include "OptimisationTestKit.h"
#include "WindowFixture.h"
#include "app/QcdChartWindow.h"

using pilecalc::app::QcdChartWindow;

class QcdChartBigListTest : public QObject {
    Q_OBJECT
    PILECALC_WINDOW_FIXTURE

  private slots:
    void init() { fixture.start(); }
    void cleanup() { PILECALC_FINISH_WINDOW_TEST(); }

    void twoMillionPilesChartWhileTheWindowAnswers() {
        w().show();
        w().cbt_YouHuaClick();
        pilecalc::test::writeRanges(w(), {{"1000", "2999", "1"}, {"1.0d", "5.9d", "0.1d"}, {"30", "49", "1"}});
        ui(w()).cbt_YHcompute->click();
        QCOMPARE(ui(w()).Grid2_Youhuajieguo->model()->rowCount(), 2000000);

        // A timer of the window's own event loop must run while the chart is built.
        int ticksWhileBuilding = 0;
        QcdChartWindow* chart = nullptr;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (chart && !chart->isBuilt()) ++ticksWhileBuilding;
        });
        ticker.start(10);
        QElapsedTimer clock;
        clock.start();
        ui(w()).cbt_YHchart->click();
        chart = w().findChild<QcdChartWindow*>();
        QVERIFY(chart);
        QVERIFY(QTest::qWaitFor([&] { return chart->isBuilt(); }, 120000));
        ticker.stop();
        qInfo("chart of 2,000,000 rows drawn after %lld ms", static_cast<long long>(clock.elapsed()));
        QVERIFY(ticksWhileBuilding > 0);
        QCOMPARE(chart->seriesCount(), std::size_t{50});

        // The middle point of every series, and the first of each series that lies on
        // top where it is drawn. A click picks the pile whose marker is drawn under the
        // pointer (in a dense cloud often a later one): that one exactly.
        int ownPicked = 0;
        for (std::size_t k = 0; k < chart->seriesCount(); ++k) {
            const QList<QPointF> points = chart->points(k);
            QVERIFY(!points.isEmpty());
            std::vector<std::size_t> targets{static_cast<std::size_t>(points.size()) / 2};
            for (std::size_t i = 0; i < static_cast<std::size_t>(points.size()); ++i) {
                if (chart->pointAt(chart->pointPosition(k, i)) == std::pair(k, i)) {
                    targets.push_back(i);
                    break;
                }
            }
            for (std::size_t i : targets) {
                const QPoint at = chart->pointPosition(k, i);
                const auto under = chart->pointAt(at);
                QVERIFY(under);
                const QPoint drawnAt = chart->pointPosition(under->first, under->second);
                QVERIFY(QPoint::dotProduct(drawnAt - at, drawnAt - at) <=
                        7 * 7);  // within the marker under the pointer
                const QPointF drawn = chart->points(under->first).at(static_cast<qsizetype>(under->second));

                ui(w()).cbe_dd->setEditText("800");
                QTest::mouseClick(chart->view()->viewport(), Qt::LeftButton, {}, at);
                QCOMPARE(ui(w()).cbe_dd->currentText().toDouble(), drawn.x());
                QCOMPARE("hr = " + ui(w()).cbe_hr->currentText(), chart->seriesName(under->first));
                w().cbt_computeClick();  // the picked pile's own Qcd, computed again
                QCOMPARE(ui(w()).edt_ra->text().toDouble(), drawn.y());
                if (*under == std::pair(k, i)) ++ownPicked;
            }
        }
        QVERIFY(ownPicked > 0);
    }
};

static pilecalc::test::RegisterTest<QcdChartBigListTest> registerQcdChartBigList;
#include "QcdChartBigListTest.moc"
