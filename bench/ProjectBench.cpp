// SPDX-License-Identifier: GPL-3.0-or-later
// A 10,000-pile project: writing it (the JSON and the file), opening it (reading,
// checking and computing every pile again into both report texts), and what an autosave
// of such a session costs the window's thread before the worker takes over.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <chrono>
#include <memory>

#include "app/MainWindow.h"
#include "app/ProjectRecovery.h"
#include "platform/DataFolder.h"
#include "platform/DocumentsFolder.h"
#include "platform/DurableFile.h"
#include "project/ProjectFile.h"
#include "project/ProjectReplay.h"

namespace {

constexpr int kPiles = 10000;

pilecalc::project::Project bigProject() {
    pilecalc::project::Project p;
    static const char16_t* const depths[] = {u"1.0d", u"1.5d", u"2000", u"3.0d", u"6000"};
    for (int i = 0; i < kPiles; ++i) {
        pilecalc::project::ProjectPile pile;
        pile.inputs = {std::u16string(u"1") + static_cast<char16_t>(u'0' + i % 10) + u"00",
                       depths[i % 5],
                       i % 3 ? u"25" : u"8.5",
                       u"0.70",
                       u"1.80",
                       i % 2 == 0};
        pile.mode = static_cast<pilecalc::PrecisionMode>(i % 5);
        pile.name = pilecalc::project::pileName(i + 1);
        pile.time = u"2025/3/14 9:26:53";
        p.piles.push_back(pile);
    }
    p.reportsTime = u"2025/3/14 9:26:53";
    p.screenInputs = p.piles.front().inputs;
    return p;
}

// The project above as a file in `dir`; its path.
QString writeBigProject(const QTemporaryDir& dir) {
    const QString path = dir.filePath("big.pilecalc");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(pilecalc::project::writeProject(bigProject()));
    return path;
}

void BM_SaveProject(benchmark::State& state) {
    const auto project = bigProject();
    QTemporaryDir dir;
    const QString path = dir.filePath("big.pilecalc");
    for (auto _ : state) {
        const QByteArray bytes = pilecalc::project::writeProject(project);
        pilecalc::platform::DurableFile file;
        if (!file.open(path) || !file.write(bytes.constData(), static_cast<std::size_t>(bytes.size())) ||
            !file.commit()) {
            state.SkipWithError("write failed");
        }
    }
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenProject(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeBigProject(dir);
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto parse = pilecalc::project::readProjectFile(path);
        const auto replay = pilecalc::project::replayPiles(*parse.project);
        if (!replay.record) state.SkipWithError("replay failed");
        lines = replay.record->bookLines().size() + replay.record->tableLines().size();
    }
    state.counters["report_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same file opened by a window: read, replayed and put on screen (the viewer's texts
// are laid out by a worker afterwards, see BM_FirstViewAfterOpen).
void BM_OpenProjectInTheWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeBigProject(dir);
    int piles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<MainWindow>();
        state.ResumeTiming();
        if (!window->openProjectFile(path)) state.SkipWithError("open failed");
        state.PauseTiming();
        piles = window->pileCount();
        QThreadPool::globalInstance()->waitForDone();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["piles"] = piles;
}
BENCHMARK(BM_OpenProjectInTheWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The window's part of an autosave of a 10,000-pile session: taking the project from the
// layers and handing it to the worker. The worker's JSON and file are timed apart.
void BM_AutosaveBlocksTheWindow(benchmark::State& state) {
    QTemporaryDir data;
    pilecalc::platform::setDataFolderForTesting(data.path());
    QTemporaryDir dir;
    const QString path = writeBigProject(dir);
    MainWindow window;
    if (!window.openProjectFile(path)) state.SkipWithError("open failed");
    double worst = 0;
    double worker = 0;
    int k = 0;
    for (auto _ : state) {
        pilecalc::project::ProjectInfo info;
        info.name = pilecalc::project::pileName(++k) + u" 工程";  // a change to write
        window.setProjectInfo(info);
        QElapsedTimer blocked;
        blocked.start();
        window.autosaveNow();
        const double ms = blocked.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
        QElapsedTimer written;
        written.start();
        window.recoveryStore().waitForWrites();
        worker = std::max(worker, written.nsecsElapsed() / 1e6);
    }
    state.counters["worst_blocked_ms"] = worst;
    state.counters["worker_ms"] = worker;
}
BENCHMARK(BM_AutosaveBlocksTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The first "结果" after opening the 10,000-pile project, a moment later: the viewer takes
// the texts (600,000 lines of the book) that a worker laid out meanwhile. Pressed at
// once, it waits for that worker (about two seconds of its own).
void BM_FirstViewAfterOpen(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeBigProject(dir);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<MainWindow>();
        window->show();
        if (!window->openProjectFile(path)) state.SkipWithError("open failed");
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
        window->cbt_ViewClick();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstViewAfterOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 10,000-row schedule imported from the project menu: read, checked, computed and
// recorded into both texts (the viewer catches up when it is next shown).
void BM_ImportScheduleInTheWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("桩位表.csv");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("桩号,桩径,嵌岩深度,岩石强度,折减系数,γcR\r\n");
        for (int i = 0; i < kPiles; ++i) {
            const QString d = QStringLiteral("1") + QString::number(i % 10) + QStringLiteral("00");
            const QStringList cells{QStringLiteral("东-") + QString::number(i + 1),
                                    d,
                                    i % 2 ? QStringLiteral("1.5d") : QStringLiteral("3000"),
                                    i % 3 ? QStringLiteral("25") : QStringLiteral("8.5"),
                                    i % 4 ? QStringLiteral("0.70") : QStringLiteral("否"),
                                    QStringLiteral("1.80")};
            f.write((cells.join(u',') + QStringLiteral("\r\n")).toUtf8());
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<MainWindow>();
        state.ResumeTiming();
        if (window->importScheduleFile(path) != kPiles) state.SkipWithError("import failed");
        state.PauseTiming();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("dlg_ImportSummary")) top->close();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportScheduleInTheWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir documents;
    pilecalc::platform::setDocumentsFolderForTesting(documents.path());
    QTemporaryDir data;
    pilecalc::platform::setDataFolderForTesting(data.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
