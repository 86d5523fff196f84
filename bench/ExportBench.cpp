// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting optimisation lists: a 2,000,000-row list as an Excel workbook (two sheets,
// Excel's 1,048,576-row limit, 17 cells a row, streamed to disk), and a 100,000-row
// list as a landscape PDF (about 2,600 pages, the memo's font embedded).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/MemoFont.h"
#include "documents/PdfReport.h"
#include "documents/XlsxWorkbook.h"
#include "optimisation/BatchRun.h"
#include "optimisation/ListFileLines.h"
#include "optimisation/ListSheet.h"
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

// kB of the process's resident memory: "VmRSS" now, "VmHWM" the peak since the last reset.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    }
    return -1;
}

// CPU seconds of the whole process (every thread) so far.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_ListWorkbook(benchmark::State& state) {
    static const ResultList list = twoMillionRows();
    const std::string path = (std::filesystem::temp_directory_path() / "pilecalc-bench-list.xlsx").string();
    long extraKb = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const long before = statusKb("VmRSS");
        std::ofstream("/proc/self/clear_refs") << "5";  // Linux: starts a new VmHWM
        const double cpuBefore = processCpuSeconds();
        state.ResumeTiming();
        const std::string error =
            documents::writeWorkbook(path, listSheet(list, u"嵌岩桩优化计算原始结果", {u"计算时间：bench"}));
        if (!error.empty()) state.SkipWithError(error.c_str());
        state.PauseTiming();
        cpu += processCpuSeconds() - cpuBefore;
        extraKb = std::max(extraKb, statusKb("VmHWM") - before);
        state.ResumeTiming();
    }
    // On a busy machine the wall time waits for the CPU; this is what the export used.
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["peak_extra_MB"] = static_cast<double>(extraKb) / 1024.0;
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
        documents::PrintText page;
        page.title = QStringLiteral("嵌岩桩优化计算原始结果");
        page.orientation = QPageLayout::Landscape;
        page.repeatFirst = 1;
        page.repeatCount = 4;
        page.font = app::memoFont(12);
        const ResultListLines lines(list, u"嵌岩桩优化计算原始结果", SummaryFooter(u"bench"));
        const QString error = documents::writePdf(path, page, lines);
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
