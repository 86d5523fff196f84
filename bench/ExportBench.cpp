// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting optimisation lists: a 2,000,000-row list as an Excel workbook (two sheets,
// Excel's 1,048,576-row limit, 17 cells a row, streamed to disk), and a 100,000-row
// list as a landscape PDF (about 2,600 pages, the memo's font embedded).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/MemoFont.h"
#include "optimisation/BatchRun.h"
#include "optimisation/ListFileLines.h"
#include "optimisation/ListSheet.h"
#include "platform/PdfReport.h"
#include "platform/XlsxWorkbook.h"
#include "reports/SummaryTable.h"

namespace pilecalc {
namespace {

ResultList rows(OptimisationRange frk) {
    OptimisationRanges r;
    r.d = deriveRange(1000, 1990, 10);
    r.hr = deriveRange(1.0, 5.95, 0.05);
    r.hrInDiameters = true;
    r.frk = frk;
    BatchRun run(r, BatchSettings{});
    run.step(~0ull);
    return run.takeRows();
}

// d 1000..1990 by 10 (100) x hr 1.0d..5.95d by 0.05d (100) x frk 10..29.9 MPa by 0.1 (200).
ResultList twoMillionRows() { return rows(deriveRange(10, 29.9, 0.1)); }
// The same d and hr x frk 10..19 MPa by 1 (10).
ResultList hundredThousandRows() { return rows(deriveRange(10, 19, 1)); }

void BM_ListWorkbook(benchmark::State& state) {
    static const ResultList list = twoMillionRows();
    const std::string path = (std::filesystem::temp_directory_path() / "pilecalc-bench-list.xlsx").string();
    for (auto _ : state) {
        const std::string error =
            platform::writeWorkbook(path, listSheet(list, u"嵌岩桩优化计算原始结果", {u"计算时间：bench"}));
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    state.counters["rows"] = static_cast<double>(list.size());
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ListWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ListPdf(benchmark::State& state) {
    static const ResultList list = hundredThousandRows();
    const QString path =
        QString::fromStdString((std::filesystem::temp_directory_path() / "pilecalc-bench-list.pdf").string());
    for (auto _ : state) {
        platform::PrintText page;
        page.title = QStringLiteral("嵌岩桩优化计算原始结果");
        page.orientation = QPageLayout::Landscape;
        page.repeatFirst = 1;
        page.repeatCount = 4;
        page.font = app::memoFont(12);
        const ResultListLines lines(list, u"嵌岩桩优化计算原始结果", SummaryFooter(u"bench"));
        const QString error = platform::writePdf(path, page, lines);
        if (!error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["rows"] = static_cast<double>(list.size());
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path.toStdString())) / 1e6;
    std::filesystem::remove(path.toStdString());
}
BENCHMARK(BM_ListPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace pilecalc

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // the fonts of the PDF
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
