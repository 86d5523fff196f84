// SPDX-License-Identifier: GPL-3.0-or-later
// The command line run as a process, as a script or a build server runs it: no
// display, results on standard output, messages on standard error, the exit status
// 0 / 2 / 1, and the files it writes.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstring>

#include "engine/PileCase.h"
#include "engine/PileResult.h"
#include "support/TestFiles.h"
#include "support/WorkbookReader.h"

using pilecalc::test::readFile;
using pilecalc::test::writeFile;

namespace {

// exitCode stays -1 and both texts stay empty when the program does not finish normally within the
// wait, so every status check then fails.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program without any display: DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset.
ProgramRun run(const QStringList& args, const QString& folder = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Dropping the display variables keeps the program from reaching a display. Dropping the
    // locale overrides and setting LANG to C.UTF-8 gives the run the UTF-8 locale that the book
    // checks further down expect.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_NUMERIC", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert("LANG", "C.UTF-8");
    process.setProcessEnvironment(env);
    // The batch tests pass a temporary folder, so relative schedule and result paths resolve
    // inside it.
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    // The program's path comes from the PILECALC_PROGRAM macro.
    process.start(QStringLiteral(PILECALC_PROGRAM), args);
    ProgramRun r;
    // The wait is 120000 ms, two minutes; a timeout or a crash returns the run with exit code -1.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = process.exitCode();
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

// There is one name, tab, value line per shown figure; the first two rows give the same pile and
// must both print exactly this.
const QString kDefaultPileOutput = QStringLiteral(
    "edt_kesais\t0.0490\nedt_kesaip\t0.5040\nedt_Qrs\t3848\nedt_Qrp\t9896\nedt_Qrk\t13744\nedt_ra\t7636\n"
    "lb_Qrs\t侧阻力Qcs(kN) [ 28% ]\nlb_Qrp\t端阻力Qcp(kN) [ 72% ]\nlb_shuoming\t较软岩\n");

// Exit status 0 is a computed pile, 2 a pile that fails a check, and 1 a command line that cannot
// be run.
TEST(CommandLinePile, OnePileAsTheWindowShowsIt) {
    struct Row {
        const char* name;
        QStringList args;
        int exitCode;
        QString out;  // whole standard output
        QString err;  // part of standard error ("" : must be empty)
    };
    // The second row leaves out gamma, so its default must give the same output as 1.80. Precision
    // 4 rounds the forces to hundreds, as in 87900. An empty out means standard output is not
    // compared.
    const Row table[] = {
        {"window's start pile",
         {"--pile", "d=1000", "hr=1.0d", "frk=25", "reduction=0.70", "gamma=1.80"},
         0,
         kDefaultPileOutput,
         ""},
        {"names in Chinese, gamma by default",
         {"--pile", "桩径=1000", "嵌岩深度=1.0d", "岩石强度=25", "折减系数=0.70"},
         0,
         kDefaultPileOutput,
         ""},
        {"hundreds, not weathered, capped depth",
         {"--pile", "d=1000", "hr=6000", "frk=80", "--precision", "4"},
         0,
         "edt_kesais\t0.0700\nedt_kesaip\t0.1200\nedt_Qrs\t87900\nedt_Qrp\t7500\nedt_Qrk\t95500\nedt_ra\t53000\n"
         "lb_Qrs\t侧阻力Qcs(kN) [ 92% ]\nlb_Qrp\t端阻力Qcp(kN) [ 8% ]\nlb_shuoming\t坚硬岩\n",
         ""},
        {"hint in the status line", {"--pile", "d=1000", "hr=1.0d", "frk=9", "gamma=1.5"}, 0, "", ""},
        {"failed check: message, status 2",
         {"--pile", "d=0", "hr=1.0d", "frk=0"},
         2,
         "lb_shuoming\t桩身直径数据有错\n",
         "桩身直径数据有错"},
        {"empty value fails its check",
         {"--pile", "d=1000", "hr=", "frk=25"},
         2,
         "lb_shuoming\t嵌岩深度数据有错\n",
         "嵌岩深度数据有错"},
        {"unknown input", {"--pile", "d=1000", "hr=1.0d", "frk=25", "depth=3"}, 1, "", "depth"},
        {"missing input", {"--pile", "d=1000", "hr=1.0d"}, 1, "", "岩石强度"},
        {"precision out of range", {"--pile", "d=1000", "hr=1.0d", "frk=25", "--precision", "5"}, 1, "", "--precision"},
        {"unknown option", {"--pile", "d=1000", "--fast"}, 1, "", "--fast"},
        {"both modes", {"--pile", "d=1000", "--batch", "x.csv"}, 1, "", "--batch"},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        const ProgramRun got = run(r.args);
        EXPECT_EQ(got.exitCode, r.exitCode) << got.err.toStdString();
        // Standard output is compared when a whole text is given, or for status 1, where the empty
        // text requires nothing on standard output.
        if (!r.out.isEmpty() || r.exitCode == 1) {
            EXPECT_EQ(got.out.toStdString(), r.out.toStdString());
        }
        if (r.err.isEmpty()) {
            EXPECT_TRUE(got.err.isEmpty()) << got.err.toStdString();
        } else {
            EXPECT_TRUE(got.err.contains(r.err)) << got.err.toStdString();
        }
    }
    // The hint row's output is checked only at its end: the status line carries a hint on the
    // range of γcR in place of the hardness.
    const ProgramRun hint = run({"--pile", "d=1000", "hr=1.0d", "frk=9", "gamma=1.5"});
    EXPECT_TRUE(hint.out.endsWith("lb_shuoming\t提示：γcR规范值为1.7～1.8\n")) << hint.out.toStdString();
}

TEST(CommandLinePile, JsonHoldsEveryFigureExactly) {
    // Precision 0 writes two decimals, as the edt_ra and lb_Qrp texts below show, while the JSON
    // numbers keep every bit.
    const ProgramRun got = run({"--pile", "d=1200", "hr=3000", "frk=40", "gamma=1.75", "--precision", "0", "--json"});
    ASSERT_EQ(got.exitCode, 0) << got.err.toStdString();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(got.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << got.out.toStdString();
    // The same inputs, computed in this process, give the figures that the JSON must hold.
    pilecalc::PileCase pile;
    pile.d = 1200;
    pile.hr = 3000;
    pile.frk = 40;
    pile.gammaCR = 1.75;
    const pilecalc::PileResult r = pilecalc::computePile(pile);
    // Every figure as a number that reads back to the same double.
    for (const auto& [name, value] : {std::pair{"Qcs", r.Qcs},
                                      {"Qcp", r.Qcp},
                                      {"Qck", r.Qck},
                                      {"Qcd", r.Qcd},
                                      {"zetaS", r.zetaS},
                                      {"zetaP", r.zetaP},
                                      {"A", r.A},
                                      {"U2", r.U2},
                                      {"ratio", r.ratio},
                                      {"endShare", r.endShare},
                                      {"sideShare", r.sideShare}}) {
        const double got = json.value(name).toDouble(-1);
        EXPECT_EQ(std::memcmp(&got, &value, sizeof got), 0) << name;
    }
    EXPECT_EQ(json.value("hardness").toString(), "较硬岩");
    // Beside the exact numbers, the JSON also carries the texts as the window shows them.
    EXPECT_EQ(json.value("edt_ra").toString(), "36061.89");
    EXPECT_EQ(json.value("lb_Qrp").toString(), "端阻力Qcp(kN) [ 32.26% ]");
    EXPECT_EQ(json.value("lb_shuoming").toString(), "较硬岩");
    EXPECT_TRUE(json.value("ok").toBool());
    EXPECT_TRUE(got.err.isEmpty());
}

TEST(CommandLineHelp, HelpAndVersion) {
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The help must show both the Chinese and English headings, both modes and an example.
    for (const char* part : {"用法", "Usage", "--batch", "--pile", "示例 / Example", "pilecalc --pile d=1000 hr=1.0d",
                             "退出码 / Exit status"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(part))) << part;
    EXPECT_TRUE(help.err.isEmpty());
    const ProgramRun version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version line begins with the program name.
    EXPECT_TRUE(version.out.startsWith("pilecalc 1.")) << version.out.toStdString();
}

// A schedule with one failing row, in GB18030 as Excel on a Chinese Windows saves it.
QByteArray gbSchedule() {
    // There are three rows: 东1 computes, 东2 has a diameter of 0 and fails, and 东3 is not weathered
    // and carries a quoted note with a comma in it.
    QStringEncoder gb("GB18030");
    return gb.encode(
        QStringLiteral("桩号,桩径,嵌岩深度,岩石强度,折减系数,备注\r\n"
                       "东1,1000,1.0d,25,0.70,码头\r\n"
                       "东2,0,1.0d,25,0.70,\r\n"
                       "东3,1200,3000,40,否,\"引桥,北\"\r\n"));
}

TEST(CommandLineBatch, CsvInCsvOutWithAFailingRow) {
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath("桩位表.csv"), gbSchedule()));
    const ProgramRun got = run({"--batch", "桩位表.csv", "-o", "结果.csv"}, dir.path());
    // Status 2 is expected because one row failed, although the other two were computed and
    // written.
    EXPECT_EQ(got.exitCode, 2);
    EXPECT_TRUE(got.out.isEmpty()) << "results go to the file, never to standard output";
    EXPECT_TRUE(got.err.contains("桩位表编码：GB18030/GBK")) << got.err.toStdString();
    // Row numbers count the header as row 1, so 东2 is row 3; the message also names the column
    // whose value failed.
    EXPECT_TRUE(got.err.contains("第 3 行（列“桩径”）：桩身直径数据有错")) << got.err.toStdString();
    EXPECT_TRUE(got.err.contains("计算 2 根桩，1 行有误")) << got.err.toStdString();
    // The results are UTF-8 with a byte-order mark and CR LF, with the schedule's columns copied
    // as given. The failing row has empty results and its message under 状态, and the quoted note is
    // quoted again.
    const QByteArray expected =
        QStringLiteral(
            "\uFEFF桩号,桩径,嵌岩深度,岩石强度,折减系数,备注,岩石坚硬程度,hr/d,ζs,ζp,Qcs(kN),Qcp(kN),Qck(kN),侧阻占比,"
            "端阻占比,Qcd(kN),状态\r\n"
            "东1,1000,1.0d,25,0.70,码头,较软岩,1.00,0.0490,0.5040,3848,9896,13744,28%,72%,7636,\r\n"
            "东2,0,1.0d,25,0.70,,,,,,,,,,,,桩身直径数据有错\r\n"
            "东3,1200,3000,40,否,\"引桥,北\",较硬岩,2.50,0.0945,0.4500,42751,20358,63108,68%,32%,35060,\r\n")
            .toUtf8();
    EXPECT_EQ(readFile(dir.filePath("结果.csv")).toStdString(), expected.toStdString());
}

TEST(CommandLineBatch, WorkbookResultsBookAndTableWithoutDisplay) {
    QTemporaryDir dir;
    // This schedule is UTF-8 with a byte-order mark and English column names, and B gives its
    // reduction as no.
    ASSERT_TRUE(writeFile(dir.filePath("s.csv"), QByteArray("\xEF\xBB\xBFpile,d,hr,frk,reduction\r\n"
                                                            "A,1000,1.0d,25,0.70\r\nB,1500,2.5d,60.5,no\r\n")));
    const ProgramRun got =
        run({"--batch", "s.csv", "-o", "r.xlsx", "--precision", "0", "--book", "book.txt", "--table", "table.xlsx"},
            dir.path());
    ASSERT_EQ(got.exitCode, 0) << got.err.toStdString();
    EXPECT_TRUE(got.err.contains("桩位表编码：UTF-8 (带 BOM)"));
    QString error;
    const auto sheets = pilecalc::test::readWorkbook(dir.filePath("r.xlsx"), &error);
    ASSERT_EQ(sheets.size(), 1u) << error.toStdString();
    const auto& cells = sheets[0].cells;
    // Header: the schedule's five columns, then the results; Qcd in column 15.
    EXPECT_EQ(cells.at({1, 15}).value, "Qcd(kN)");
    EXPECT_EQ(cells.at({2, 1}).value, "A");
    EXPECT_EQ(cells.at({2, 6}).value, "较软岩");
    // Kind 'n' is a number cell, shown through its format as two decimals at precision 0; 's' is a
    // text cell.
    EXPECT_EQ(cells.at({2, 15}).kind, 'n');
    EXPECT_EQ(pilecalc::test::shownText(cells.at({2, 15})), "7635.82");
    EXPECT_EQ(pilecalc::test::shownText(cells.at({2, 13})), "28.00%");
    EXPECT_EQ(cells.at({2, 4}).kind, 's') << "a text cell of the schedule stays a text";
    // Column 17, the status, has no cell at all on a computed row.
    EXPECT_EQ(cells.count({2, 17}), 0u) << "no status on a computed row";

    // The book as the window saves it in a UTF-8 locale: the mark, CR LF, the piles
    // under the schedule's names.
    const QByteArray bookBytes = readFile(dir.filePath("book.txt"));
    // The book starts with the UTF-8 byte-order mark EF BB BF.
    EXPECT_TRUE(bookBytes.startsWith("\xEF\xBB\xBF"));
    const QString book = QString::fromUtf8(bookBytes);
    EXPECT_TRUE(book.contains("1.基桩编号: A\r\n") && book.contains("1.基桩编号: B\r\n"));
    // Both piles carry schedule names, so no ZH numbering appears anywhere in the book.
    EXPECT_FALSE(book.contains("ZH"));
    const auto table = pilecalc::test::readWorkbook(dir.filePath("table.xlsx"), &error);
    ASSERT_FALSE(table.empty()) << error.toStdString();

    // A PDF book draws offscreen: still no display needed.
    const ProgramRun pdf =
        run({"--batch", "s.csv", "-o", "r.csv", "--book", "book.pdf", "--table", "table.pdf"}, dir.path());
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
    // Only the %PDF header is checked, which is enough to show the files were drawn without a
    // display.
    EXPECT_TRUE(readFile(dir.filePath("book.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(readFile(dir.filePath("table.pdf")).startsWith("%PDF"));
}

TEST(CommandLineBatch, WhatCannotBeReadOrWrittenEndsWithStatus1AndLeavesFilesAlone) {
    QTemporaryDir dir;
    // s.csv is a good schedule and nofrk.csv lacks the rock strength column. old.csv stands for
    // earlier results that must survive, and folder.csv is a folder, so writing onto it fails.
    ASSERT_TRUE(writeFile(dir.filePath("s.csv"), "d,hr,frk\n1000,1.0d,25\n"));
    ASSERT_TRUE(writeFile(dir.filePath("nofrk.csv"), "d,hr\n1000,1.0d\n"));
    ASSERT_TRUE(writeFile(dir.filePath("old.csv"), "earlier results"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.csv"));
    struct Row {
        const char* name;
        QStringList args;
        const char* err;
    };
    // Each row must end with status 1 and leave standard output empty; the expected text need only
    // be part of standard error.
    const Row table[] = {
        {"missing schedule", {"--batch", "none.csv", "-o", "old.csv"}, "无法读取桩位表“none.csv”"},
        {"missing column", {"--batch", "nofrk.csv", "-o", "old.csv"}, "缺少必需的列“岩石强度”"},
        {"results into a missing folder", {"--batch", "s.csv", "-o", "no/such/r.csv"}, "无法写入"},
        {"results onto a folder", {"--batch", "s.csv", "-o", "folder.csv"}, "无法写入"},
        {"results of an unknown kind", {"--batch", "s.csv", "-o", "r.txt"}, ".xlsx 或 .csv"},
        {"book of an unknown kind", {"--batch", "s.csv", "-o", "r.csv", "--book", "b.xlsx"}, "--book"},
        {"no results file", {"--batch", "s.csv"}, "-o"},
        {"json with a schedule", {"--batch", "s.csv", "-o", "r.csv", "--json"}, "--json"},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        const ProgramRun got = run(r.args, dir.path());
        EXPECT_EQ(got.exitCode, 1);
        EXPECT_TRUE(got.out.isEmpty());
        EXPECT_TRUE(got.err.contains(QString::fromUtf8(r.err))) << got.err.toStdString();
    }
    // The failing runs aimed at old.csv left its contents as they were.
    EXPECT_EQ(readFile(dir.filePath("old.csv")), "earlier results");
    // A results file of an unknown kind is never created.
    EXPECT_FALSE(QFile::exists(dir.filePath("r.txt")));
    // Nothing but the inputs, the kept file and the folder: no temporary file left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 4)
        << QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ').toStdString();
}

}  // namespace
