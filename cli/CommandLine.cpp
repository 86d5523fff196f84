// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "cli/ResultFiles.h"
#include "documents/PdfReport.h"
#include "documents/ResultFile.h"
#include "documents/XlsxWorkbook.h"
#include "engine/ResultDisplay.h"
#include "platform/Clock.h"
#include "platform/NativePath.h"
#include "platform/TextEncoding.h"
#include "reports/RunRecord.h"
#include "reports/SheetTable.h"
#include "schedule/ScheduleResults.h"

#ifndef PILECALC_VERSION
// When the build defines no version, --version prints this word after the program name.
#define PILECALC_VERSION "unknown"
#endif

namespace pilecalc::cli {
namespace {

// Printed whole on standard output for --help or -h, decoded from UTF-8. The exit statuses it
// lists are kExitDone (0), kExitSomeFailed (2) and kExitCannotRun (1) from the header.
const char kHelp[] =
    "用法 / Usage:\n"
    "  pilecalc --batch 桩位表.xlsx|.csv -o 结果.xlsx|.csv [--precision 0..4] [--book 计算书.txt|.pdf]\n"
    "           [--table 汇总表.txt|.pdf|.xlsx]\n"
    "  pilecalc --pile d=1000 hr=1.0d frk=25 [reduction=0.70] [gamma=1.80] [--precision 0..4] [--json]\n"
    "  pilecalc --help | --version\n"
    "\n"
    "按桩位表逐行计算嵌岩桩承载力（JTS 167-4-2012），或计算一根桩；不打开窗口，无需显示器。\n"
    "Computes the bearing capacity of rock-socketed piles (JTS 167-4-2012) row by row from a pile\n"
    "schedule, or for one pile, without the window and without a display.\n"
    "\n"
    "桩位表 / schedule: 第一行为列名，中英文均可，顺序、大小写和空格不限 / the first row names the\n"
    "columns, in Chinese or English, any order, case and blanks ignored:\n"
    "  桩号/pile (可选 optional)  桩径/d (mm)  嵌岩深度/hr (mm 或 or \"1.5d\")  岩石强度/frk (MPa)\n"
    "  折减系数/reduction (可选；空、\"否\"或\"no\"表示不在中风化岩中 / optional; empty, \"否\" or \"no\":\n"
    "  not in moderately weathered rock)  γcR/gamma (可选，默认 1.80 / optional, default 1.80)\n"
    "其他列原样保留 / other columns are carried through. CSV: UTF-8 (带或不带 BOM / with or without\n"
    "a byte-order mark) 或 or GB18030/GBK.\n"
    "\n"
    "选项 / Options:\n"
    "  -o, --output FILE  结果文件，按扩展名写 .xlsx 或 .csv (UTF-8 带 BOM) / results file\n"
    "  --precision N      0 两位小数, 1 一位小数, 2 个位取整 (默认 default), 3 十位取整, 4 百位取整\n"
    "  --book FILE        计算书 / calculation book (.txt, .pdf)\n"
    "  --table FILE       汇总表 / summary table (.txt, .pdf, .xlsx)\n"
    "  --json             --pile 的结果以 JSON 输出 / print the pile's results as JSON\n"
    "\n"
    "退出码 / Exit status: 0 全部算完 / all computed; 2 有行或该桩未通过检查，结果仍写出 / some row or\n"
    "the pile failed a check, results still written; 1 参数错误或文件无法读写 / wrong arguments or a\n"
    "file that cannot be read or written.\n"
    "\n"
    "示例 / Example:\n"
    "  pilecalc --pile d=1000 hr=1.0d frk=25 reduction=0.70 gamma=1.80\n"
    "  pilecalc --batch 桩位表.xlsx -o 结果.xlsx --precision 0 --book 计算书.pdf\n";

// Writes the UTF-8 bytes as they are, with no conversion to the console's code page and no line
// end added. Callers put the '\n' in the text themselves.
void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}
// Every diagnostic goes to standard error as one line prefixed "pilecalc: ". Standard output is
// left to the pile's results.
void diagnose(const QString& text) { print(stderr, QStringLiteral("pilecalc: ") + text + u'\n'); }
// The schedule and engine code speak std::u16string; this turns their texts into QString for
// printing and formatting.
QString q(const std::u16string& s) { return QString::fromStdU16String(s); }

// The decimal separator of the user's locale, used both to read the schedule's numbers and to
// write the results. A locale with a comma gives u','. An empty decimal point falls back to u'.'.
char16_t localeDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? u'.' : point.front().unicode();
}

// Only the text after the last dot counts, compared without case: "结果.XLSX" matches "xlsx". A path
// with no dot, or an empty path, matches nothing.
bool hasSuffix(const QString& path, const char* suffix) {
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// Filled by parse. After the loop, batch and onePile must differ. mode stays kStartPrecision
// unless --precision names another one.
struct Options {
    QString schedule;  // --batch
    QString output;    // -o
    QString book;      // --book
    QString table;     // --table
    QStringList pile;  // --pile key=value ...
    bool batch = false;
    bool onePile = false;
    bool json = false;
    bool help = false;
    bool version = false;
    PrecisionMode mode = kStartPrecision;
};

// Reads the arguments; an empty error means they make sense.
QString parse(const QStringList& args, Options& o) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the next argument as the option's value and moves i past it. A missing or empty
        // next argument fails. One beginning with '-' is still taken, so "-o --book" sets the
        // output to "--book".
        const auto value = [&](QString& into) -> bool {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) return false;
            into = args[++i];
            return true;
        };
        if (a == u"--help" || a == u"-h") {
            o.help = true;
        } else if (a == u"--version" || a == u"-V") {
            o.version = true;
        } else if (a == u"--batch") {
            o.batch = true;
            // batch is set even when the file is missing, but parsing ends here with the error.
            if (!value(o.schedule)) return QStringLiteral("--batch 后应为桩位表文件 / --batch needs a schedule file");
        } else if (a == u"-o" || a == u"--output") {
            if (!value(o.output)) return QStringLiteral("%1 后应为结果文件 / %1 needs a file").arg(a);
        } else if (a == u"--book") {
            if (!value(o.book)) return QStringLiteral("--book 后应为文件 / --book needs a file");
        } else if (a == u"--table") {
            if (!value(o.table)) return QStringLiteral("--table 后应为文件 / --table needs a file");
        } else if (a == u"--precision") {
            QString text;
            bool ok = false;
            // A missing value leaves ok false, so it fails like "abc" does. 5 or -1 parse but fall
            // outside 0..4. The cast then maps 0..4 straight onto PrecisionMode.
            const int n = value(text) ? text.toInt(&ok) : -1;
            if (!ok || n < 0 || n > 4) return QStringLiteral("--precision 应为 0 到 4 / --precision takes 0 to 4");
            o.mode = static_cast<PrecisionMode>(n);
        } else if (a == u"--json") {
            o.json = true;
        } else if (a == u"--pile") {
            // Only switches on the collecting of key=value pairs; --pile itself takes no value.
            o.onePile = true;
        } else if (o.onePile && !a.startsWith(u'-') && a.contains(u'=')) {
            o.pile.push_back(a);
        } else {
            return QStringLiteral("无法识别的参数“%1” / unknown argument").arg(a);
        }
    }
    // --help and --version skip every check below, so "--help --batch" with no -o still succeeds.
    // An error met inside the loop, such as "--help --precision 9", is still returned.
    if (o.help || o.version) return {};
    // Equal flags cover both cases: neither mode given, or both.
    if (o.batch == o.onePile) return QStringLiteral("应给出 --batch 或 --pile 之一 / give --batch or --pile");
    if (o.batch) {
        if (o.output.isEmpty()) return QStringLiteral("--batch 需要 -o 结果文件 / --batch needs -o RESULTS");
        // Only the extension is checked here; whether the file can be written is found out by
        // runBatch.
        if (!hasSuffix(o.output, "xlsx") && !hasSuffix(o.output, "csv"))
            return QStringLiteral("结果文件应为 .xlsx 或 .csv / RESULTS must be .xlsx or .csv");
        if (!o.book.isEmpty() && !hasSuffix(o.book, "txt") && !hasSuffix(o.book, "pdf"))
            return QStringLiteral("计算书应为 .txt 或 .pdf / --book must be .txt or .pdf");
        if (!o.table.isEmpty() && !hasSuffix(o.table, "txt") && !hasSuffix(o.table, "pdf") &&
            !hasSuffix(o.table, "xlsx"))
            return QStringLiteral("汇总表应为 .txt、.pdf 或 .xlsx / --table must be .txt, .pdf or .xlsx");
        // --json is rejected with --batch.
        if (o.json) return QStringLiteral("--json 只用于 --pile / --json goes with --pile");
    } else {
        // In --pile mode every file option is rejected.
        if (!o.output.isEmpty() || !o.book.isEmpty() || !o.table.isEmpty())
            return QStringLiteral("-o、--book、--table 只用于 --batch / they go with --batch");
        // "--pile" with no pairs after it.
        if (o.pile.isEmpty()) return QStringLiteral("--pile 需要 d=… hr=… frk=… / --pile needs d=, hr=, frk=");
    }
    // An empty QString means the arguments are usable.
    return {};
}

// A progress line on standard error at most once a second.
class Progress {
  public:
    // Keeps the pointer, not a copy, so the text must outlive the object; runBatch passes a string
    // literal.
    explicit Progress(const char* what) : m_what(what) {}
    void operator()(std::size_t done, std::size_t total) {
        // Only every 1024th row, or the last, looks at the clock. For example, done 2048 goes on,
        // while 2049 returns unless it is the total.
        if ((done & 1023) != 0 && done != total) return;
        const auto now = std::chrono::steady_clock::now();
        // m_last starts at construction, so nothing is printed in the first second. The final row
        // also waits for the one-second gap, so a write that finishes within a second prints no
        // progress at all.
        if (now - m_last < std::chrono::seconds(1)) return;
        m_last = now;
        // Prints, for example, "已写出 2048 / 100000 行".
        diagnose(QStringLiteral("%1 %2 / %3 行").arg(QString::fromUtf8(m_what)).arg(done).arg(total));
    }

  private:
    const char* m_what;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

// The book and the table of the computed piles, recorded as the window records them:
// under their 桩号 where the schedule names them.
RunRecord recordPiles(const schedule::ScheduleResults& results) {
    // Rows that failed are left out, so the book and the table hold only computed piles. With no
    // computed pile, pileCount() stays 0.
    RunRecord record;
    const QLocale locale;
    for (std::size_t i = 0; i < results.outcomes.size(); ++i) {
        const schedule::RowOutcome& outcome = results.outcomes[i];
        if (!outcome.computed) continue;
        // outcomes and schedule->rows share their index: outcome i belongs to row i.
        const schedule::ScheduleRow& row = results.schedule->rows[i];
        // Each pile is stamped with the time at which it is recorded, so piles of one run may
        // carry different times. row.name is the 桩号 when the schedule has one.
        record.record({row.inputs, row.reading.pile, outcome.result, results.mode,
                       platform::timeText(platform::currentDateTime(), locale).toStdU16String(), row.name},
                      results.decimalSeparator);
    }
    return record;
}

// The report as the results viewer prints it: the book portrait, the table landscape
// with its head (rule, two heading lines, rule below the title) on every page.
QString writeReportPdf(const QString& path, const Lines& lines, bool book, const Environment& environment) {
    documents::PrintText text;
    text.lines = lines;
    text.title = QStringLiteral("嵌岩桩计算书");
    // A book prints portrait and a table landscape.
    text.orientation = book ? QPageLayout::Portrait : QPageLayout::Landscape;
    if (!book) {
        // The four lines from index 1 on are repeated at the top of every page of the table.
        text.repeatFirst = 1;
        text.repeatCount = 4;
    }
    // An empty reportFont leaves PrintText's own font.
    if (environment.reportFont) text.font = environment.reportFont();
    // writePdf returns an empty text on success, or the reason it failed.
    return documents::writePdf(path, text);
}

// One report file; an empty text or the reason it failed.
QString writeReport(const QString& path, const RunRecord& record, bool book, char16_t sep,
                    const Environment& environment) {
    // Both report kinds come from the same record; the flag picks the book's lines or the table's.
    const Lines& lines = record.lines(book ? ReportText::Book : ReportText::Table);
    if (hasSuffix(path, "pdf")) {
        // A PDF is refused when no pile was computed. Text and .xlsx reports are written even
        // then.
        if (record.pileCount() == 0) return QStringLiteral("没有算出的桩，无法写“%1”").arg(path);
        const QString error = writeReportPdf(path, lines, book, environment);
        return error.isEmpty() ? QString() : QStringLiteral("无法写入“%1”：%2").arg(path, error);
    }
    if (hasSuffix(path, "xlsx")) {
        // The workbook is built from the record's table, with the same decimal separator as the
        // results.
        const std::string error = documents::writeWorkbook(platform::nativePath(path), summarySheet(record, sep));
        return error.empty() ? QString() : QStringLiteral("无法写入“%1”：%2").arg(path, QString::fromStdString(error));
    }
    // The text files in the window's character set and line ends.
    const QFileInfo info(path);
    // The text report goes into the path's folder in the system's character set, and saveMemoFile
    // gets the bare file name. Any extension other than pdf or xlsx ends up here; parse only lets
    // txt through.
    const documents::ResultFileTarget target{info.absolutePath(), platform::systemCodeset()};
    const documents::SaveOutcome saved = documents::saveMemoFile(target, info.fileName(), lines);
    return saved.ok ? QString() : saved.error;
}

int runBatch(const Options& o, const Environment& environment) {
    const char16_t sep = localeDecimalSeparator();
    // Read with the locale's separator, so "1,5" is read as 1.5 where the comma is the decimal
    // point.
    const schedule::Schedule schedule = schedule::readScheduleFile(o.schedule, sep);
    if (!schedule.ok()) {
        diagnose(QStringLiteral("无法读取桩位表“%1”：%2").arg(o.schedule, q(schedule.error)));
        // An unreadable schedule stops the run before any file is written.
        return kExitCannotRun;
    }
    // An encoding is reported only when the reader names one, such as a CSV found to be GB18030.
    if (!schedule.encoding.empty()) diagnose(QStringLiteral("桩位表编码：%1").arg(q(schedule.encoding)));
    // Failed rows are each diagnosed but do not stop the run. Their outcomes stay in results, so
    // the results file still lists them.
    const schedule::ScheduleResults results = schedule::computeSchedule(schedule, o.mode, sep);
    for (std::size_t i = 0; i < results.outcomes.size(); ++i) {
        if (results.outcomes[i].computed) continue;
        diagnose(q(schedule::rowFailureText(results, i)));
    }

    Progress progress("已写出");
    // The progress lambda is called from writeResultsFile. For .xlsx it may come from several
    // threads, but withProgress in ResultFiles.cpp serializes those calls.
    const std::u16string error = cli::writeResultsFile(
        o.output, results, [&progress](std::size_t done, std::size_t total) { progress(done, total); });
    if (!error.empty()) {
        diagnose(q(error));
        // A results file that cannot be written exits 1 before any report is attempted.
        return kExitCannotRun;
    }
    if (!o.book.isEmpty() || !o.table.isEmpty()) {
        // Built once and shared by both reports.
        const RunRecord record = recordPiles(results);
        // The book is written before the table. The first failure exits 1, so the table is not
        // attempted after a failed book, while the results file already written stays.
        for (const auto& [path, book] : {std::pair{o.book, true}, std::pair{o.table, false}}) {
            if (path.isEmpty()) continue;
            const QString failed = writeReport(path, record, book, sep, environment);
            if (!failed.isEmpty()) {
                diagnose(failed);
                return kExitCannotRun;
            }
        }
    }
    diagnose(QStringLiteral("计算 %1 根桩，%2 行有误").arg(results.computedCount).arg(results.failedCount));
    // Exits 2 when any row failed, even though every file was written.
    return results.failedCount == 0 ? kExitDone : kExitSomeFailed;
}

// JSON has no NaN or infinity, so such a value becomes null.
QJsonValue jsonNumber(double v) { return std::isfinite(v) ? QJsonValue(v) : QJsonValue(QJsonValue::Null); }

int runPile(const Options& o) {
    const char16_t sep = localeDecimalSeparator();
    // The pile is a one-row schedule: the same names, defaults and checks.
    schedule::InputRows rows(2);
    rows[0].number = 1;
    rows[1].number = 2;
    for (const QString& pair : o.pile) {
        // parse kept only arguments containing '=', so eq is never -1. The key ends at the first
        // '=', and the value keeps any later '='. For example, "hr=1.0d" gives key "hr" and value
        // "1.0d".
        const qsizetype eq = pair.indexOf(u'=');
        const std::u16string key = pair.left(eq).toStdU16String();
        // The key is matched like a schedule header, so 桩径 works as well as d. A name column
        // (Pile) or an unknown key ends the run with exit 1.
        const schedule::ColumnRole role = schedule::roleOfHeader(key);
        if (role == schedule::ColumnRole::Other || role == schedule::ColumnRole::Pile) {
            diagnose(
                QStringLiteral("无法识别的输入“%1” / unknown input (d, hr, frk, reduction, gamma)").arg(pair.left(eq)));
            return kExitCannotRun;
        }
        schedule::InputCell name;
        name.kind = schedule::InputCell::Kind::Text;
        name.text = key;
        rows[0].cells.push_back(std::move(name));
        schedule::InputCell value;
        value.text = pair.mid(eq + 1).toStdU16String();
        // "reduction=" gives an Empty cell, which the help text says means not in moderately
        // weathered rock.
        value.kind = value.text.empty() ? schedule::InputCell::Kind::Empty : schedule::InputCell::Kind::Text;
        rows[1].cells.push_back(std::move(value));
    }
    // A pile whose inputs are all empty is still a pile: its first check says what is wrong.
    if (schedule::isBlankRow(rows[1])) rows[1].cells.push_back({schedule::InputCell::Kind::Text, u" ", 0.0});
    const schedule::Schedule schedule = schedule::readSchedule(rows, sep);
    // Anything other than exactly one row is reported with the reader's error text.
    if (!schedule.ok() || schedule.rows.size() != 1) {
        diagnose(q(schedule.error));
        return kExitCannotRun;
    }
    const schedule::ScheduleRow& row = schedule.rows.front();
    const schedule::RowOutcome outcome = schedule::computeRow(row);
    // For a computed pile the status is the passed text. Otherwise it is the check that failed.
    const QString status = outcome.computed ? q(passedStatusText(row.reading)) : q(outcome.status);

    if (o.json) {
        QJsonObject object;
        // "ok" is always present. The numbers and texts below appear only when the pile was
        // computed.
        object.insert(QStringLiteral("ok"), outcome.computed);
        if (outcome.computed) {
            const PileResult& r = outcome.result;
            object.insert(QStringLiteral("hardness"), q(r.hardness));
            object.insert(QStringLiteral("ratio"), jsonNumber(r.ratio));
            object.insert(QStringLiteral("ratioCapped"), r.ratioCapped);
            object.insert(QStringLiteral("ratioUsed"), jsonNumber(r.ratioUsed));
            object.insert(QStringLiteral("hrUsed"), jsonNumber(r.hrUsed));
            object.insert(QStringLiteral("zetaS"), jsonNumber(r.zetaS));
            object.insert(QStringLiteral("zetaP"), jsonNumber(r.zetaP));
            object.insert(QStringLiteral("A"), jsonNumber(r.A));
            object.insert(QStringLiteral("U2"), jsonNumber(r.U2));
            object.insert(QStringLiteral("Qcs"), jsonNumber(r.Qcs));
            object.insert(QStringLiteral("Qcp"), jsonNumber(r.Qcp));
            object.insert(QStringLiteral("Qck"), jsonNumber(r.Qck));
            // No share exists when Qck is 0 (a reduction of 0): null, as JSON has no NaN.
            object.insert(QStringLiteral("endShare"), r.sharesDefined ? jsonNumber(r.endShare) : QJsonValue());
            object.insert(QStringLiteral("sideShare"), r.sharesDefined ? jsonNumber(r.sideShare) : QJsonValue());
            object.insert(QStringLiteral("sharesDefined"), r.sharesDefined);
            object.insert(QStringLiteral("Qcd"), jsonNumber(r.Qcd));
            // Each text is keyed by its window control's name and formatted with the chosen
            // precision and the locale's separator.
            for (const ShownText& t : resultTexts(r, o.mode, sep))
                object.insert(QString::fromLatin1(t.control), q(t.text));
        }
        // The status goes under the window label's name, whether or not the pile passed.
        object.insert(QStringLiteral("lb_shuoming"), status);
        print(stdout, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
    } else {
        QString out;
        if (outcome.computed) {
            // Plain output is one "control<TAB>text" line per shown value, then the status line.
            for (const ShownText& t : resultTexts(outcome.result, o.mode, sep))
                out += QString::fromLatin1(t.control) + u'\t' + q(t.text) + u'\n';
        }
        out += QStringLiteral("lb_shuoming\t") + status + u'\n';
        print(stdout, out);
    }
    if (!outcome.computed) {
        // A failed pile prints its status to standard output too. Standard error gets it again,
        // prefixed with the failing column when one is named, and the exit status is 2.
        diagnose(outcome.statusColumn.empty() ? status : QStringLiteral("%1：%2").arg(q(outcome.statusColumn), status));
        return kExitSomeFailed;
    }
    return kExitDone;
}

}  // namespace

// Only argv[1] decides. Any "--" word counts, even an unknown one, so parse can report it. "-o"
// first counts too, while another single-dash word opens the window.
bool isCommandLine(int argc, char* argv[]) {
    if (argc < 2) return false;
    const char* first = argv[1];
    return std::strncmp(first, "--", 2) == 0 || std::strcmp(first, "-h") == 0 || std::strcmp(first, "-V") == 0 ||
           std::strcmp(first, "-o") == 0;
}

int runCommandLine(int argc, char* argv[], const Environment& environment) {
    QStringList args;
    // Arguments are decoded from the local 8-bit encoding.
    for (int i = 1; i < argc; ++i) args.push_back(QString::fromLocal8Bit(argv[i]));
    Options o;
    const QString error = parse(args, o);
    if (!error.isEmpty()) {
        diagnose(error);
        // After the error, a one-line pointer to --help.
        print(stderr, QStringLiteral("pilecalc --help: 用法 / usage\n"));
        return kExitCannotRun;
    }
    if (o.help) {
        print(stdout, QString::fromUtf8(kHelp));
        return kExitDone;
    }
    if (o.version) {
        print(stdout, QStringLiteral("pilecalc %1\n").arg(QStringLiteral(PILECALC_VERSION)));
        return kExitDone;
    }
    // A PDF is drawn with the fonts of Qt Gui, on the offscreen platform: no display is
    // needed. Everything else needs Qt Core alone.
    const bool drawsPdf = hasSuffix(o.book, "pdf") || hasSuffix(o.table, "pdf");
    std::unique_ptr<QCoreApplication> application;
    if (drawsPdf) {
        // Set before the QGuiApplication is constructed, since the platform plugin is chosen
        // there. This replaces any QT_QPA_PLATFORM already in the environment.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The application object lives until the run returns. It is created after parsing, so
        // --help and --version need no Qt application.
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    return o.batch ? runBatch(o, environment) : runPile(o);
}

}  // namespace pilecalc::cli
