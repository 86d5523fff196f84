// SPDX-License-Identifier: GPL-3.0-or-later
// The Qcd chart of the optimisation list on screen: its series hold exactly the list's
// piles, the filter's bounds show as a band, and a click on a point picks that pile
// back as a double click on its row does.
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QImage>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableView>
#include <QTest>
#include <QValueAxis>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "AppTests.h"
#include "OptimisationTestKit.h"
#include "WindowFixture.h"
#include "app/OptimisationViews.h"
#include "app/QcdChartWindow.h"

using pilecalc::app::QcdChartWindow;
using pilecalc::test::RangeTexts;

namespace {

// (d, Qcd) of every listed pile as its cells show them, grouped by the series' name.
std::map<QString, QList<QPointF>> listPoints(QTableView* view, int groupColumn, const QString& prefix,
                                             const QString& unit) {
    std::map<QString, QList<QPointF>> out;
    for (const QStringList& row : pilecalc::test::listCells(view)) {
        const QString key = row[groupColumn].trimmed();
        const QString suffix = key.endsWith('d') ? QString() : unit;
        out[prefix + key + suffix] << QPointF(row[1].toDouble(), row[2].toDouble());
    }
    return out;
}

std::map<QString, QList<QPointF>> chartPoints(const QcdChartWindow& chart) {
    std::map<QString, QList<QPointF>> out;
    for (std::size_t k = 0; k < chart.seriesCount(); ++k) out[chart.seriesName(k)] = chart.points(k);
    return out;
}

// A left click where point i of series k is drawn, as the user's mouse gives it.
void clickDrawnPoint(QcdChartWindow& chart, std::size_t k, std::size_t i) {
    QTest::mouseClick(chart.view()->viewport(), Qt::LeftButton, {}, chart.pointPosition(k, i));
}

}  // namespace

class QcdChartTest : public QObject {
    Q_OBJECT
    PILECALC_WINDOW_FIXTURE

    void runBatch(const RangeTexts& ranges) {
        w().show();
        w().cbt_YouHuaClick();
        pilecalc::test::writeRanges(w(), ranges);
        ui(w()).cbt_YHcompute->click();
    }
    // The chart on screen with its points drawn.
    QcdChartWindow* openChart() {
        ui(w()).cbt_YHchart->click();
        auto* chart = w().findChild<QcdChartWindow*>();
        if (chart && !QTest::qWaitFor([&] { return chart->isBuilt(); }, 10000)) return nullptr;
        return chart;
    }

  private slots:
    void init() { fixture.start(); }
    void cleanup() { PILECALC_FINISH_WINDOW_TEST(); }

    // Raw and filtered list: one series per hr with exactly the list's points in list
    // order, axis titles with units, a legend, and the band only for the filtered list.
    void seriesHoldTheListsPoints() {
        runBatch(pilecalc::test::defaultRanges());
        QcdChartWindow* chart = openChart();
        QVERIFY(chart);
        QVERIFY(chart->isVisible());
        QVERIFY(!chart->isModal());
        QCOMPARE(chart->seriesCount(), std::size_t{3});
        QCOMPARE(chartPoints(*chart), listPoints(ui(w()).Grid2_Youhuajieguo, 3, "hr = ", " mm"));
        QVERIFY(!chart->band());
        QVERIFY(chart->chart()->legend()->isVisible());
        QStringList titles;
        for (QAbstractAxis* axis : chart->chart()->axes()) titles << axis->titleText();
        QCOMPARE(titles, (QStringList{"桩身直径 d (mm)", "桩承载力 Qcd (kN)"}));

        pilecalc::test::writeFilterBounds(w(), "12000", "20000");
        ui(w()).cbt_YHsaixuan->click();
        chart = openChart();
        QVERIFY(chart);
        QCOMPARE(w().findChildren<QcdChartWindow*>().size(), 1);  // the earlier chart is replaced
        QCOMPARE(chartPoints(*chart), listPoints(ui(w()).Grid3_Youhuasaixuan, 3, "hr = ", " mm"));
        QVERIFY(chart->band());
        QCOMPARE(chart->band()->lowerSeries()->at(0).y(), 12000.0);
        QCOMPARE(chart->band()->upperSeries()->at(0).y(), 20000.0);
        for (const auto& [name, points] : chartPoints(*chart))
            for (const QPointF& p : points) QVERIFY(12000.0 <= p.y() && p.y() <= 20000.0);

        // Bounds typed but not applied: the band stays that of the filter the list was made with.
        pilecalc::test::writeFilterBounds(w(), "5000", "6000");
        chart = openChart();
        QVERIFY(chart && chart->band());
        QCOMPARE(chart->band()->lowerSeries()->at(0).y(), 12000.0);
        QCOMPARE(chart->band()->upperSeries()->at(0).y(), 20000.0);
    }

    // A fixed hr: one series per frk.
    void fixedDepthGivesOneSeriesPerStrength() {
        runBatch({{"1000", "2000", "500"}, {"2.0d", "2.0d", "1.0d"}, {"30", "50", "10"}});
        QcdChartWindow* chart = openChart();
        QVERIFY(chart);
        QCOMPARE(chartPoints(*chart), listPoints(ui(w()).Grid2_Youhuajieguo, 4, "frk = ", " MPa"));
        QCOMPARE(chart->seriesCount(), std::size_t{3});
        QCOMPARE(chart->seriesName(0), QString("frk = 30.00 MPa"));
    }

    // A point click leaves the window exactly as a double click on that pile's row does,
    // also after the list was sorted while the chart was open.
    void pointClickPicksThePileBack() {
        runBatch(pilecalc::test::defaultRanges());
        QcdChartWindow* chart = openChart();
        QVERIFY(chart);
        const QList<QStringList> rows = pilecalc::test::listCells(ui(w()).Grid2_Youhuajieguo);
        w().Grid2_YouhuajieguoHeaderClick(2);  // sorted by Qcd: the rows move
        const QList<QStringList> sorted = pilecalc::test::listCells(ui(w()).Grid2_Youhuajieguo);
        QVERIFY(sorted != rows);

        QTRY_COMPARE(chartPoints(*chart), listPoints(ui(w()).Grid2_Youhuajieguo, 3, "hr = ", " mm"));
        QTRY_VERIFY(chart->isBuilt());
        // A pile of the second hr drawn on top of its neighbours, so it is the one under the pointer.
        std::size_t i = 0;
        while (i < static_cast<std::size_t>(chart->points(1).size()) &&
               chart->pointAt(chart->pointPosition(1, i)) != std::pair(std::size_t{1}, i))
            ++i;
        QVERIFY(i < static_cast<std::size_t>(chart->points(1).size()));
        const QPointF point = chart->points(1).at(static_cast<qsizetype>(i));
        int target = -1;
        for (int r = 0; r < sorted.size(); ++r)
            if (sorted[r][3].trimmed() == chart->seriesName(1).mid(5) && sorted[r][1].toDouble() == point.x() &&
                sorted[r][2].toDouble() == point.y())
                target = r;
        QVERIFY(target >= 0);

        clickDrawnPoint(*chart, 1, i);
        QCOMPARE(w().optimisationMode(), OptimisationMode::Off);  // back on the main layer
        const QStringList byChart = pilecalc::test::mainLayerState(w());
        QCOMPARE(ui(w()).cbe_dd->currentText(), sorted[target][1].trimmed());
        QCOMPARE(ui(w()).cbe_hr->currentText(), sorted[target][3].trimmed());
        QCOMPARE(ui(w()).edt_frk->text(), sorted[target][4].trimmed());

        // The same pile by its row, after another one was picked in between.
        w().cbt_YouHuaClick();
        w().Grid2_YouhuajieguoCellDblClick(0, target == 0 ? 1 : 0);
        QVERIFY(pilecalc::test::mainLayerState(w()) != byChart);
        w().cbt_YouHuaClick();
        w().Grid2_YouhuajieguoCellDblClick(0, target);
        QCOMPARE(pilecalc::test::mainLayerState(w()), byChart);
    }

    void chartFollowsItsList_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("run") << "run";
        QTest::newRow("filter") << "filter";
        QTest::newRow("sort") << "sort";
    }

    // A chart left open while its list changes shows the list on screen, and a click on
    // any of its points picks the pile drawn under the pointer, in the list on screen.
    void chartFollowsItsList() {
        QFETCH(QString, change);
        runBatch(pilecalc::test::defaultRanges());
        QcdChartWindow* chart = openChart();
        QVERIFY(chart);
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        QTableView* shown = ui(w()).Grid2_Youhuajieguo;
        if (change == "run") {
            // Other d and frk: the old list's production numbers now name other piles.
            RangeTexts ranges = pilecalc::test::defaultRanges();
            ranges.d[0] = "1200";
            ranges.frk[0] = "20";
            pilecalc::test::writeRanges(w(), ranges);
            w().cbt_YouHuaClick();
            ui(w()).cbt_YHcompute->click();
        } else if (change == "filter") {
            pilecalc::test::writeFilterBounds(w(), "12000", "20000");
            ui(w()).cbt_YHsaixuan->click();
            shown = ui(w()).Grid3_Youhuasaixuan;
        } else {
            w().Grid2_YouhuajieguoHeaderClick(2);
            w().Grid2_YouhuajieguoHeaderClick(2);  // Qcd descending
        }
        QTRY_COMPARE(chartPoints(*chart), listPoints(shown, 3, "hr = ", " mm"));
        QTRY_VERIFY(chart->isBuilt());
        QCOMPARE(chart->band() != nullptr, change == "filter");

        const QList<QStringList> rows = pilecalc::test::listCells(shown);
        for (std::size_t k = 0; k < chart->seriesCount(); ++k) {
            const QList<QPointF> points = chart->points(k);
            for (std::size_t i = 0; i < static_cast<std::size_t>(points.size()); ++i) {
                ui(w()).cbe_dd->setEditText("800");
                clickDrawnPoint(*chart, k, i);
                const QString d = ui(w()).cbe_dd->currentText();
                const QString hr = ui(w()).cbe_hr->currentText();
                const QString frk = ui(w()).edt_frk->text();
                auto picked = std::find_if(rows.begin(), rows.end(), [&](const QStringList& row) {
                    return row[1].trimmed() == d && row[3].trimmed() == hr && row[4].trimmed() == frk;
                });
                QVERIFY2(picked != rows.end(), qPrintable(QString("no listed pile d=%1 hr=%2 frk=%3").arg(d, hr, frk)));
                // The picked pile is drawn under the pointer (within the marker's reach).
                const QPointF at((*picked)[1].toDouble(), (*picked)[2].toDouble());
                std::optional<QPoint> drawnAt;
                for (std::size_t m = 0; m < chart->seriesCount(); ++m) {
                    const qsizetype j = chart->seriesName(m) == "hr = " + hr ? chart->points(m).indexOf(at) : -1;
                    if (j >= 0) drawnAt = chart->pointPosition(m, static_cast<std::size_t>(j));
                }
                QVERIFY2(drawnAt, qPrintable(QString("picked d=%1 Qcd=%2 is not drawn").arg(at.x()).arg(at.y())));
                const QPoint gap = *drawnAt - chart->pointPosition(k, i);
                QVERIFY2(QPoint::dotProduct(gap, gap) <= 7 * 7,
                         qPrintable(QString("clicked d=%1 Qcd=%2, picked d=%3 Qcd=%4")
                                        .arg(points[qsizetype(i)].x())
                                        .arg(points[qsizetype(i)].y())
                                        .arg(at.x())
                                        .arg(at.y())));
            }
        }
    }

    // A list with far more piles than the plot has pixels: a series draws each pixel
    // once, every point drawn is a listed pile of that series, and a larger window
    // shows more of them.
    void pointsOnOnePixelAreDrawnOnce() {
        runBatch({{"1000", "1999", "1"}, {"1.0d", "1.1d", "0.1d"}, {"30", "31", "1"}});
        QcdChartWindow* chart = openChart();
        QVERIFY(chart);
        const std::map<QString, QList<QPointF>> listed = listPoints(ui(w()).Grid2_Youhuajieguo, 3, "hr = ", " mm");
        QCOMPARE(chart->seriesCount(), std::size_t{2});
        auto drawnCount = [&] {
            std::size_t total = 0;
            for (std::size_t k = 0; k < chart->seriesCount(); ++k) {
                const QList<QPointF> points = chart->points(k);
                const QList<QPointF>& own = listed.at(chart->seriesName(k));
                std::set<std::pair<int, int>> pixels;
                for (std::size_t i = 0; i < static_cast<std::size_t>(points.size()); ++i) {
                    if (!own.contains(points[qsizetype(i)])) return std::size_t{0};
                    const QPoint at = chart->pointPosition(k, i);
                    if (!pixels.insert({at.x(), at.y()}).second) return std::size_t{0};
                }
                total += pixels.size();
            }
            return total;
        };

        const std::size_t small = drawnCount();
        QVERIFY(small > 100);
        QVERIFY(small < 4000 / 2);

        chart->resize(chart->width() * 2, chart->height() * 2);
        QTRY_VERIFY(!chart->isBuilt());
        QTRY_VERIFY(chart->isBuilt());
        const std::size_t large = drawnCount();
        QVERIFY2(large > small * 3 / 2, qPrintable(QString("%1 points, then %2").arg(small).arg(large)));
    }

    void chartSavesAsPng() {
        runBatch(pilecalc::test::defaultRanges());
        QcdChartWindow* chart = openChart();
        QVERIFY(chart);
        auto* button = chart->findChild<QPushButton*>("cbt_ChartPng");
        QVERIFY(button);
        button->click();  // the save dialog, titled with the program's name
        auto* dialog = chart->findChild<QFileDialog*>("dlg_ChartPng");
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("嵌岩桩承载力计算"));
        dialog->reject();
        const QString path = fixture.documents() + "/chart.png";
        QVERIFY(chart->savePng(path));
        const QImage image(path);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 300 && image.height() > 200);
    }
};

static pilecalc::test::RegisterTest<QcdChartTest> registerQcdChart;
#include "QcdChartTest.moc"
