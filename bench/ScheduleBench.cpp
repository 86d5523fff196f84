// SPDX-License-Identifier: GPL-3.0-or-later
// A 100,000-row pile schedule read, computed and written: .xlsx to .xlsx (aim: at most
// 3 s) and .csv to .csv (at most 1 s); and `pilecalc --pile ...` from start to exit
// (at most 50 ms), the program run as a script runs it, without a display.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <string>

#include "cli/ResultFiles.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleResults.h"
#include "support/TestFiles.h"
#include "support/XlsxBuilder.h"

// posix_spawn is handed this environment, so the child sees the same variables as the benchmark,
// QT_QPA_PLATFORM included.
extern char** environ;

namespace {

// readComputeWrite skips unless the read schedule has exactly this many rows, so the one-in-fifty
// rows with frk "abc" must still come back as rows.
constexpr int kRows = 100000;

// Row i of the schedule: diameters 800..2000, depths in both notations, strengths of
// every hardness class, three reductions and "否", one row in fifty failing a check.
struct Pile {
    std::string name, d, hr, frk, reduction, gamma, note;
};
// Worked rows: i=0 gives ZH-1, d 800, hr "1.5d", frk "3", "0.70", "1.70", note "承台0"; i=1 gives
// ZH-2, d 900, hr "2000", frk "4.5", "0.75", "1.80", no note; i=49 gets frk "abc".
Pile pileAt(int i) {
    Pile p;
    p.name = "ZH-" + std::to_string(i + 1);
    p.d = std::to_string(800 + (i % 13) * 100);
    p.hr = i % 3 == 0 ? std::to_string(1 + i % 4) + ".5d" : std::to_string(1500 + (i % 7) * 500);
    p.frk = std::to_string(3 + (i % 90)) + (i % 2 ? ".5" : "");
    const char* reductions[] = {"0.70", "0.75", "0.80", "否"};
    p.reduction = reductions[i % 4];
    p.gamma = i % 5 == 0 ? "1.70" : "1.80";
    if (i % 50 == 49) p.frk = "abc";
    p.note = i % 10 == 0 ? "承台" + std::to_string(i / 10) : "";
    return p;
}

// One temporary folder for the whole run; both schedules and both result files live in it and go
// with it at exit.
const QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString csvSchedule() {
    // Built once on the first call, before the benchmark loop, so making the file is never timed
    // and later calls reuse it.
    static const QString path = [] {
        // The header begins with the UTF-8 byte order mark, as spreadsheet programs write it.
        QByteArray bytes = "\xEF\xBB\xBF桩号,桩径,嵌岩深度,岩石强度,折减系数,γcR,备注\r\n";
        for (int i = 0; i < kRows; ++i) {
            const Pile p = pileAt(i);
            // No field contains a comma, so nothing is quoted; an empty note leaves a trailing
            // comma.
            bytes += (p.name + "," + p.d + "," + p.hr + "," + p.frk + "," + p.reduction + "," + p.gamma + "," + p.note +
                      "\r\n")
                         .c_str();
        }
        const QString file = folder().filePath("schedule.csv");
        pilecalc::test::writeFile(file, bytes);
        return file;
    }();
    return path;
}

// As Excel saves it: texts in the shared strings, numbers as numbers.
QString xlsxSchedule() {
    static const QString path = [] {
        // Indices 0..6 of the shared strings are the header texts that row 1 points at.
        std::vector<std::string> shared = {"桩号", "桩径", "嵌岩深度", "岩石强度", "折减系数", "γcR", "备注"};
        std::string xml = "<row r=\"1\">";
        const char* letters = "ABCDEFG";
        for (int c = 0; c < 7; ++c)
            xml += std::string("<c r=\"") + letters[c] + "1\" t=\"s\"><v>" + std::to_string(c) + "</v></c>";
        xml += "</row>";
        // Each call appends its value, even a repeated one, and the cell refers to it by its
        // position: the first data row's name gets index 7.
        const auto text = [&](char column, const std::string& row, const std::string& value) {
            shared.push_back(value);
            return std::string("<c r=\"") + column + row + "\" t=\"s\"><v>" + std::to_string(shared.size() - 1) +
                   "</v></c>";
        };
        const auto number = [](char column, const std::string& row, const std::string& value) {
            return std::string("<c r=\"") + column + row + "\"><v>" + value + "</v></c>";
        };
        for (int i = 0; i < kRows; ++i) {
            const Pile p = pileAt(i);
            const std::string r = std::to_string(i + 2);
            // Row r is i+2 because the header is row 1; "1.5d" hr, "abc" frk and "否" become text
            // cells, the rest numbers, and column G is left out when the note is empty.
            xml += "<row r=\"" + r + "\">" + text('A', r, p.name) + number('B', r, p.d) +
                   (p.hr.back() == 'd' ? text('C', r, p.hr) : number('C', r, p.hr)) +
                   (p.frk == "abc" ? text('D', r, p.frk) : number('D', r, p.frk)) +
                   (p.reduction == "否" ? text('E', r, p.reduction) : number('E', r, p.reduction)) +
                   number('F', r, p.gamma) + (p.note.empty() ? "" : text('G', r, p.note)) + "</row>";
        }
        const QString file = folder().filePath("schedule.xlsx");
        pilecalc::test::writeXlsx(file.toStdString(), xml, shared);
        return file;
    }();
    return path;
}

// Each iteration reads, computes at the start precision with '.' as the decimal separator and
// overwrites the same output file.
void readComputeWrite(benchmark::State& state, const QString& in, const QString& out) {
    for (auto _ : state) {
        const pilecalc::schedule::Schedule schedule = pilecalc::schedule::readScheduleFile(in, u'.');
        if (!schedule.ok() || schedule.rows.size() != kRows) state.SkipWithError("schedule not read");
        const auto results = pilecalc::schedule::computeSchedule(schedule, pilecalc::kStartPrecision, u'.');
        if (!pilecalc::cli::writeResultsFile(out, results).empty()) state.SkipWithError("results not written");
        // Keeps the computed results in use so the compute step cannot be dropped.
        benchmark::DoNotOptimize(results.computedCount);
    }
    state.counters["rows"] = kRows;
}

void BM_ScheduleXlsxToXlsx(benchmark::State& state) {
    readComputeWrite(state, xlsxSchedule(), folder().filePath("results.xlsx"));
}
BENCHMARK(BM_ScheduleXlsxToXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScheduleCsvToCsv(benchmark::State& state) {
    readComputeWrite(state, csvSchedule(), folder().filePath("results.csv"));
}
BENCHMARK(BM_ScheduleCsvToCsv)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole process: exec, dynamic loading, Qt Core start, one pile, exit.
void BM_PileCommandStartToExit(benchmark::State& state) {
    // argv points into the strings of args, so args must outlive every spawn below.
    std::vector<std::string> args = {PILECALC_PROGRAM, "--pile", "d=1000", "hr=1.0d", "frk=25", "reduction=0.70"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to /dev/null so its result does not mix with the benchmark
    // report; standard error stays inherited.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        // Without a child there is nothing to wait for, so the loop ends here.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start pilecalc");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A signal or a nonzero exit code marks the run failed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("pilecalc --pile failed");
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_PileCommandStartToExit)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

// The library's own main: unlike the other benchmarks, no Qt application object is created.
BENCHMARK_MAIN();
