// SPDX-License-Identifier: GPL-3.0-or-later
// The project file: a session's piles, inputs, ranges and information survive writing
// and reading, and opening computes the piles into the very book and table lines the
// session had, times and deletions included. Bad files are refused with their reason.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

#include "engine/PileResult.h"
#include "project/ProjectFile.h"
#include "project/ProjectReplay.h"

using namespace pilecalc;
using namespace pilecalc::project;

namespace {

// One action in a window session: computing and recording a pile, or deleting the last one.
struct Step {
    PileInputTexts inputs;  // empty d: delete the last pile instead
    PrecisionMode mode = PrecisionMode::WholeUnits;
    std::u16string time;
    std::u16string name = {};  // a 桩号 from a pile schedule; empty: numbered
};

// The weathered flag comes fourth here but last in PileInputTexts; reduction and gamma default to
// 0.70 and 1.80.
PileInputTexts pile(std::u16string d, std::u16string hr, std::u16string frk, bool weathered,
                    std::u16string reduction = u"0.70", std::u16string gamma = u"1.80") {
    return PileInputTexts{std::move(d),         std::move(hr),    std::move(frk),
                          std::move(reduction), std::move(gamma), weathered};
}

// A session as the window runs it: each step checks, computes and records a pile or
// deletes the last one.
RunRecord session(const std::vector<Step>& steps, char16_t sep) {
    RunRecord record;
    for (const Step& step : steps) {
        // A step built as {{}, {}, {}} has an empty d and so stands for a delete.
        if (step.inputs.d.empty()) {
            record.deleteLast();
            continue;
        }
        // Only the checked copy loses its reduction; the recorded pile keeps step.inputs as typed,
        // so the file must keep texts such as the "abc" reduction of the unweathered 1800 pile,
        // which would fail its check if it were read.
        PileInputTexts reading = step.inputs;
        if (!reading.weathered) reading.reduction.clear();
        const PileReading checked = readPileCase(reading, sep);
        // EXPECT rather than ASSERT, so a case with a bad pile reports the failure but still
        // records the pile.
        EXPECT_TRUE(checked.ok());
        record.record(
            RecordedPile{step.inputs, checked.pile, computePile(checked.pile), step.mode, step.time, step.name}, sep);
    }
    return record;
}

// Every field gets a value other than its default, so the equality after a round trip tests each
// one; ranges[0][0] is left empty to cover an empty cell.
Project someProject(const RunRecord& record, char16_t sep) {
    Project p;
    takePiles(record, p);
    p.decimalSeparator = sep;
    p.screenInputs = pile(u"1200", u"2.5d", u"31.5", false, u"0.75", u"1.75");
    p.screenMode = PrecisionMode::TruncateHundreds;
    for (int r = 0; r < kRangesRows; ++r)
        for (int c = 0; c < kRangesColumns; ++c) p.ranges[r][c] = pileName(r * 5 + c) + u"r";
    p.ranges[0][0] = u"";
    p.listColumnsExpanded = true;
    p.fontSize = 11.4;
    p.info =
        ProjectInfo{u"某港区5号泊位", u"GC-2025-017", u"某设计院", u"施工图", u"张三", u"李四", u"王五", u"2025-03-14"};
    return p;
}

const std::u16string t1 = u"2025/3/14 9:26:53";
const std::u16string t2 = u"2025/3/14 9:27:10";
const std::u16string t3 = u"2025/3/14 9:31:02";
// The fourth time falls on a later day, so times are not all on one date.
const std::u16string t4 = u"2025/3/15 14:00:00";

struct RoundTrip {
    const char* name;
    std::vector<Step> steps;
    char16_t sep;
};

// Each trip is one session replayed in order; the comma trip writes decimals such as "1,5d" and
// "2400,5" with its own separator.
std::vector<RoundTrip> roundTrips() {
    return {
        {"every precision mode, weathered or not, hr in mm or diameters",
         {{pile(u"1000", u"1.0d", u"25", true), PrecisionMode::TwoDecimals, t1},
          {pile(u"1200", u"2000", u"8", false), PrecisionMode::OneDecimal, t2},
          {pile(u"1000", u"6000", u"60", true, u"0.80", u"1.70"), PrecisionMode::WholeUnits, t3},
          {pile(u"1500", u"2.0d", u"25", true, u"0.75"), PrecisionMode::TruncateTens, t3},
          {pile(u"1800", u"1.5d", u"40", false, u"abc", u"1.6"), PrecisionMode::TruncateHundreds, t4}},
         u'.'},
        {"a delete in the middle renumbers the next pile",
         {{pile(u"1000", u"1.0d", u"25", true), PrecisionMode::WholeUnits, t1},
          {pile(u"1100", u"1.0d", u"25", true), PrecisionMode::WholeUnits, t2},
          {{}, {}, {}},
          {pile(u"1300", u"3.0d", u"25", true), PrecisionMode::TruncateTens, t3}},
         u'.'},
        {"a delete at the end keeps the deleted pile's time in the last lines",
         {{pile(u"1000", u"1.0d", u"25", true), PrecisionMode::WholeUnits, t1},
          {pile(u"1100", u"1.0d", u"25", true), PrecisionMode::WholeUnits, t2},
          {pile(u"1200", u"1.0d", u"25", true), PrecisionMode::WholeUnits, t3},
          {{}, {}, {}}},
         u'.'},
        {"deleting the only pile leaves an empty record",
         {{pile(u"1000", u"1.0d", u"25", true), PrecisionMode::WholeUnits, t1}, {{}, {}, {}}},
         u'.'},
        {"imported piles keep their 桩号 among numbered ones, a delete included",
         {{pile(u"1000", u"1.0d", u"25", true), PrecisionMode::WholeUnits, t1, u"承台1-A"},
          {pile(u"1100", u"1.0d", u"25", true), PrecisionMode::WholeUnits, t2},
          {pile(u"1200", u"1.0d", u"25", true), PrecisionMode::WholeUnits, t2, u"ZH9"},
          {pile(u"1300", u"1.0d", u"25", true), PrecisionMode::WholeUnits, t3, u"ZH4"},
          {pile(u"1400", u"1.0d", u"25", true), PrecisionMode::TwoDecimals, t3, u"B 12#"},
          {{}, {}, {}}},
         u'.'},
        {"a comma locale session reads and writes its piles with the comma",
         {{pile(u"1000", u"1,5d", u"25", true), PrecisionMode::TwoDecimals, t1},
          {pile(u"1200", u"2400,5", u"30", false), PrecisionMode::OneDecimal, t2}},
         u','},
    };
}

}  // namespace

TEST(ProjectFile, RoundTripGivesTheSessionsLinesAndState) {
    for (const RoundTrip& trip : roundTrips()) {
        SCOPED_TRACE(trip.name);
        const RunRecord before = session(trip.steps, trip.sep);
        const Project saved = someProject(before, trip.sep);

        // Goes through the written bytes, not the object, so the writer and the reader are tested
        // together.
        const ProjectParse parse = parseProject(writeProject(saved));
        ASSERT_TRUE(parse.project) << parse.error.toStdString();
        EXPECT_TRUE(*parse.project == saved);
        // No extras were given to writeProject, so the snapshot path must come back empty.
        EXPECT_TRUE(parse.extras.projectPath.isEmpty());

        // Replay computes the piles again from their inputs, and its lines must match the ones the
        // live session produced, deletions and times included.
        const Replay replay = replayPiles(*parse.project);
        ASSERT_TRUE(replay.record) << replay.error.toStdString();
        EXPECT_EQ(replay.record->pileCount(), before.pileCount());
        EXPECT_EQ(replay.record->bookLines(), before.bookLines());
        EXPECT_EQ(replay.record->tableLines(), before.tableLines());
        // Written again, the reopened project gives the same file byte for byte.
        Project again = *parse.project;
        takePiles(*replay.record, again);
        EXPECT_EQ(writeProject(again), writeProject(saved));
    }
}

// One pile gives a table of 10 lines, with the pile's row at index 5 and the last line carrying
// reportsTime.
TEST(ProjectFile, StartPileReplaysToTheKnownTableRow) {
    Project p;
    p.piles.push_back({pile(u"1000", u"1.0d", u"25", true), PrecisionMode::WholeUnits, u"ZH1", t1});
    p.reportsTime = t1;
    const Replay replay = replayPiles(p);
    ASSERT_TRUE(replay.record);
    const Lines& table = replay.record->tableLines();
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(
        table[5],
        u"   ZH1      圆  桩     1000      1.0d     25.00       是       0.70      1.00     0.0490      3848      "
        u"28%     0.5040      9896      72%      13744     1.80       7636  ");
    EXPECT_EQ(table.back(), u"计算时间：" + t1);
    EXPECT_EQ(replay.record->bookLines().back(), u"计算时间：" + t1);
}

TEST(ProjectFile, SnapshotCarriesTheProjectPath) {
    Project p;
    const SnapshotExtras extras{QStringLiteral("/home/工程/港区.pilecalc")};
    // The extras are passed by pointer; elsewhere writeProject is called without them.
    const ProjectParse parse = parseProject(writeProject(p, &extras));
    ASSERT_TRUE(parse.project);
    EXPECT_EQ(parse.extras.projectPath, extras.projectPath);
}

TEST(ProjectFile, UnknownFieldsAreIgnored) {
    QJsonObject root = QJsonDocument::fromJson(writeProject(Project{})).object();
    // An extra top-level key must not make the reader refuse the file.
    root.insert("comment", "written by a later tool");
    const ProjectParse parse = parseProject(QJsonDocument(root).toJson());
    ASSERT_TRUE(parse.project) << parse.error.toStdString();
}

namespace {

// A two-pile project goes out as JSON, is edited by change and written back; a plain function
// pointer, so only lambdas without captures can be passed.
QByteArray edited(void (*change)(QJsonObject&)) {
    Project p;
    p.piles.push_back({pile(u"1000", u"1.0d", u"25", true), PrecisionMode::WholeUnits, u"ZH1", t1});
    p.piles.push_back({pile(u"1100", u"1.0d", u"25", true), PrecisionMode::WholeUnits, u"ZH2", t2});
    p.reportsTime = t2;
    QJsonObject root = QJsonDocument::fromJson(writeProject(p)).object();
    change(root);
    return QJsonDocument(root).toJson();
}

// toArray and toObject give copies, so each level is written back from the inside out; without the
// last three assignments the edit would be lost.
void setPileInput(QJsonObject& root, int index, const char* key, const QJsonValue& value) {
    QJsonArray piles = root["piles"].toArray();
    QJsonObject one = piles[index].toObject();
    QJsonObject inputs = one["inputs"].toObject();
    inputs[key] = value;
    one["inputs"] = inputs;
    piles[index] = one;
    root["piles"] = piles;
}

void setPileName(QJsonObject& root, int index, const QString& name) {
    QJsonArray piles = root["piles"].toArray();
    QJsonObject one = piles[index].toObject();
    one["name"] = name;
    piles[index] = one;
    root["piles"] = piles;
}

struct BadFile {
    const char* name;
    QByteArray bytes;
    QString reason;  // a part of the reason the reader gives
};

// Bytes that are no JSON object give 文件不完整或已损坏, while valid JSON of another shape gives 不是嵌岩桩工程文件;
// pile index 1 is reported as "piles[1]" in a field path but as 第 2 根桩 in a message.
std::vector<BadFile> badFiles() {
    const QByteArray good = edited([](QJsonObject&) {});
    return {
        {"truncated", good.left(good.size() / 2), "文件不完整或已损坏"},
        {"empty", QByteArray(), "文件不完整或已损坏"},
        {"malformed", QByteArray("{\"format\": \"pilecalc-project\", version: 1}"), "文件不完整或已损坏"},
        {"not JSON text at all", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11), "文件不完整或已损坏"},
        {"another JSON file", QByteArray("{\"name\": \"package\", \"version\": 1}"), "不是嵌岩桩工程文件"},
        {"an array", QByteArray("[1, 2, 3]"), "不是嵌岩桩工程文件"},
        {"newer version", edited([](QJsonObject& r) { r["version"] = 2; }), "较新版本"},
        {"version not a number", edited([](QJsonObject& r) { r["version"] = "1"; }), "版本号无效"},
        {"version zero", edited([](QJsonObject& r) { r["version"] = 0; }), "版本号无效"},
        {"piles missing", edited([](QJsonObject& r) { r.remove("piles"); }), "“piles”"},
        {"pile input of the wrong type", edited([](QJsonObject& r) { setPileInput(r, 1, "d", 1100); }),
         "“piles[1].inputs.d”"},
        {"precision out of range", edited([](QJsonObject& r) {
             QJsonObject s = r["screen"].toObject();
             s["precision"] = 7;
             r["screen"] = s;
         }),
         "screen.precision"},
        {"ranges of four rows", edited([](QJsonObject& r) {
             QJsonArray a = r["ranges"].toArray();
             a.removeLast();
             r["ranges"] = a;
         }),
         "ranges"},
        {"font size out of range", edited([](QJsonObject& r) { r["fontSize"] = 400; }), "字体大小"},
        {"an empty pile name", edited([](QJsonObject& r) { setPileName(r, 1, ""); }),
         "第 2 根桩的桩号无效：桩号不能为空"},
        {"a pile name that breaks its line", edited([](QJsonObject& r) { setPileName(r, 1, "A1\n注: 伪造"); }),
         "第 2 根桩的桩号无效：桩号不能含有换行"},
        {"a pile name of 33 characters", edited([](QJsonObject& r) { setPileName(r, 0, QString(33, u'桩')); }),
         "第 1 根桩的桩号无效：桩号不能超过 32 个字符"},
        {"more piles than a project holds", edited([](QJsonObject& r) {
             QJsonArray piles = r["piles"].toArray();
             const QJsonValue one = piles[0];
             while (piles.size() <= 50000) piles.append(one);
             r["piles"] = piles;
         }),
         "文件中有 50001 根桩，工程最多 50000 根桩"},
        {"a time that breaks its line", edited([](QJsonObject& r) { r["reportsTime"] = "9:00\n注: 伪造"; }),
         "reportsTime"},
        {"a date that is no date", edited([](QJsonObject& r) {
             QJsonObject i = r["info"].toObject();
             i["date"] = "2025-02-30";
             r["info"] = i;
         }),
         "日期"},
        {"unknown decimal separator", edited([](QJsonObject& r) { r["decimalSeparator"] = ";"; }), "小数点"},
    };
}

}  // namespace

TEST(ProjectFile, BadFilesAreRefusedWithTheirReason) {
    for (const BadFile& bad : badFiles()) {
        SCOPED_TRACE(bad.name);
        const ProjectParse parse = parseProject(bad.bytes);
        // A refused file gives no project at all, not one filled in part.
        EXPECT_FALSE(parse.project);
        EXPECT_TRUE(parse.error.contains(bad.reason)) << parse.error.toStdString();
    }
}

// These files parse, since each field has the right type; the pile checks run only at replay,
// whose error names the pile by its one-based number and its 桩号.
TEST(ProjectFile, PileFailingItsCheckNamesThePileAndTheMessage) {
    struct Row {
        const char* name;
        const char* key;
        QJsonValue value;
        QString reason;
    };
    const std::vector<Row> rows = {
        {"diameter of letters", "d", "abc", "第 2 根桩（ZH2）：桩身直径数据有错"},
        {"socket shallower than the diameter", "hr", "500", "第 2 根桩（ZH2）：嵌岩深度小于1倍桩径"},
        {"gamma of one", "gammaCR", "1", "第 2 根桩（ZH2）：嵌岩段抗力分项系数有错"},
        {"result beyond the printable range", "frk", "1e308", "第 2 根桩（ZH2）：计算结果超出数值范围"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QJsonObject root = QJsonDocument::fromJson(edited([](QJsonObject&) {})).object();
        setPileInput(root, 1, row.key, row.value);
        const ProjectParse parse = parseProject(QJsonDocument(root).toJson());
        ASSERT_TRUE(parse.project) << parse.error.toStdString();
        const Replay replay = replayPiles(*parse.project);
        EXPECT_FALSE(replay.record);
        EXPECT_TRUE(replay.error.contains(row.reason)) << replay.error.toStdString();
    }
}

TEST(ProjectFile, FilesOnDiskAreCheckedBeforeReading) {
    QTemporaryDir dir;
    const QString big = dir.filePath("big.pilecalc");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxFileBytes + 1));  // sparse: no 100 MB written
    }
    // Size, existence and file type are each reported with their own message before any bytes are
    // parsed.
    EXPECT_EQ(readProjectFile(big).error, QStringLiteral("文件大于 100 MB"));
    EXPECT_EQ(readProjectFile(dir.filePath("none.pilecalc")).error, QStringLiteral("文件不存在"));
    EXPECT_EQ(readProjectFile(dir.path()).error, QStringLiteral("不是文件"));

    const QString good = dir.filePath("good.pilecalc");
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(writeProject(Project{}));
    }
    // An empty default project written to disk must read back, so the checks refuse only the three
    // cases above.
    EXPECT_TRUE(readProjectFile(good).project);
}

TEST(ProjectFile, WrittenFilesFollowThePublishedSchema) {
    QTemporaryDir dir;
    QStringList files;
    int k = 0;
    // Six trips, each written without and with extras, give files p1 to p12, so both forms of the
    // snapshot are checked.
    for (const RoundTrip& trip : roundTrips()) {
        const Project p = someProject(session(trip.steps, trip.sep), trip.sep);
        const SnapshotExtras extras{QStringLiteral("/tmp/a.pilecalc")};
        for (const SnapshotExtras* e : {static_cast<const SnapshotExtras*>(nullptr), &extras}) {
            files << dir.filePath(QStringLiteral("p%1.pilecalc").arg(++k));
            QFile f(files.back());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(writeProject(p, e));
        }
    }
    const auto check = [](const QStringList& paths) {
        QProcess python;
        // Runs the schema check script on the schema and all files at once; a zero exit code means
        // every file passed.
        python.start(QStringLiteral("python3"), QStringList{PILECALC_SCHEMA_CHECK, PILECALC_PROJECT_SCHEMA} + paths);
        EXPECT_TRUE(python.waitForFinished(60000));
        return std::make_pair(python.exitCode(), QString::fromUtf8(python.readAllStandardError()));
    };
    const auto [code, errors] = check(files);
    EXPECT_EQ(code, 0) << errors.toStdString();

    // The check itself catches a file that breaks the schema.
    const QString wrong = dir.filePath("wrong.pilecalc");
    {
        QFile f(wrong);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(edited([](QJsonObject& r) { r["listColumns"] = "all"; }));
    }
    // A string where listColumns is expected must make the script exit with 1, showing the check
    // can fail at all.
    EXPECT_EQ(check({wrong}).first, 1);
}
