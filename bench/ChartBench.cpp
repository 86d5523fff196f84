// SPDX-License-Identifier: GPL-3.0-or-later
// The Qcd chart of a long optimisation list, from the click on "图示" to the chart on
// screen with its points drawn: 100,000 rows (d 1000..1999 by 1, hr 1.0d..1.9d by 0.1d,
// frk 30..39 by 1) and 2,000,000 rows (d 1000..2999, hr 1.0d..5.9d, frk 30..49). The
// longest wait of a 10 ms timer while the chart is built shows how long the window
// stops answering.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/MainWindow.h"
#include "app/QcdChartWindow.h"
#include "platform/DocumentsFolder.h"
#include "support/WindowControls.h"

namespace {

struct ListShape {
    const char* cells[3][3];
    int rows;
};

constexpr ListShape kHundredThousand{{{"1000", "1999", "1"}, {"1.0d", "1.9d", "0.1d"}, {"30", "39", "1"}}, 100000};
constexpr ListShape kTwoMillion{{{"1000", "2999", "1"}, {"1.0d", "5.9d", "0.1d"}, {"30", "49", "1"}}, 2000000};

// One window with the list on screen, kept for the benchmark's iterations.
std::unique_ptr<MainWindow> windowWith(const ListShape& shape) {
    auto w = std::make_unique<MainWindow>();
    w->show();
    w->cbt_YouHuaClick();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            ui(*w).Grid1_Youhuaxuanxiang->item(row, column + 1)->setText(shape.cells[row][column]);
    ui(*w).cbt_YHcompute->click();
    QApplication::processEvents();
    return w;
}

void BM_QcdChart(benchmark::State& state, const ListShape* shape) {
    const std::unique_ptr<MainWindow> w = windowWith(*shape);
    const int rows = ui(*w).Grid2_Youhuajieguo->model()->rowCount();
    if (rows != shape->rows) {
        state.SkipWithError(qPrintable("unexpected row count " + QString::number(rows)));
        return;
    }
    double longestStallMs = 0.0;
    double drawn = 0.0;
    for (auto _ : state) {
        QElapsedTimer tick;
        tick.start();
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestStallMs = std::max(longestStallMs, static_cast<double>(tick.nsecsElapsed()) / 1e6);
            tick.restart();
        });
        ticker.start(10);
        QElapsedTimer click;
        click.start();
        ui(*w).cbt_YHchart->click();
        auto* chart = w->findChild<pilecalc::app::QcdChartWindow*>();
        while (chart && !chart->isBuilt()) QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (chart) chart->view()->viewport()->repaint();
        longestStallMs = std::max(longestStallMs, static_cast<double>(tick.nsecsElapsed()) / 1e6);
        state.SetIterationTime(static_cast<double>(click.nsecsElapsed()) / 1e9);
        ticker.stop();
        drawn = 0.0;
        for (std::size_t k = 0; chart && k < chart->seriesCount(); ++k)
            drawn += static_cast<double>(chart->points(k).size());
        delete chart;
        QApplication::processEvents();
    }
    state.counters["rows"] = rows;
    state.counters["points_drawn"] = drawn;
    state.counters["longest_stall_ms"] = longestStallMs;
}
BENCHMARK_CAPTURE(BM_QcdChart, rows_100000, &kHundredThousand)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_QcdChart, rows_2000000, &kTwoMillion)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir documents;  // nothing of a benchmark lands in the user's documents
    pilecalc::platform::setDocumentsFolderForTesting(documents.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
