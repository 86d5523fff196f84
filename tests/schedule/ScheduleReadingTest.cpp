// SPDX-License-Identifier: GPL-3.0-or-later
// Schedules in every form a user saves them (.xlsx, CSV in UTF-8 with and without a
// byte-order mark, CSV in GB18030) with every kind of bad cell: each row must pass or
// fail as the window passes or fails the same inputs typed by hand, with the window's
// message, and a computed row must show the window's texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <array>

#include "cli/ResultFiles.h"
#include "engine/ResultDisplay.h"
#include "reports/PileName.h"
#include "schedule/CsvReading.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleResults.h"
#include "schedule/XlsxReading.h"
#include "support/TestFiles.h"
#include "support/Utf.h"
#include "support/XlsxBuilder.h"

using namespace pilecalc;
using namespace pilecalc::schedule;
using pilecalc::test::toUtf8;

namespace {

// A cell as the test writes it into the file.
struct Cell {
    // Each kind becomes a different XML cell form in writeSchedule. CSV writes only a cell's text,
    // so cases that use kinds a CSV cannot hold set Case::workbookOnly.
    enum Kind { Text, Number, Boolean, FormulaWithValue, FormulaWithoutValue, ErrorValue, Empty };
    Kind kind = Empty;
    std::string text;  // Text; the formula; the error value; a number's CSV text
    // Only Number and FormulaWithValue cells write this value into the workbook; the CSV forms
    // write `text` instead.
    double number = 0.0;
};
Cell t(std::string s) { return {Cell::Text, std::move(s), 0.0}; }
// The value and its CSV text are given separately because the workbook stores the double and the
// CSV stores the typed text. For example, n(0.7, "0.7") writes the value 0.7 to the workbook and
// "0.7" to the CSV.
Cell n(double v, std::string csv) { return {Cell::Number, std::move(csv), v}; }
// The text "TRUE"/"FALSE" is both the CSV field and the switch that writeSchedule uses to write 1
// or 0 into the workbook.
Cell b(bool v) { return {Cell::Boolean, v ? "TRUE" : "FALSE", 0.0}; }
Cell fv(std::string formula, double v) { return {Cell::FormulaWithValue, std::move(formula), v}; }
// Has no cached value, so the workbook cell holds only the formula. Every case that uses it is
// marked workbookOnly.
Cell f(std::string formula) { return {Cell::FormulaWithoutValue, std::move(formula), 0.0}; }
Cell e(std::string error) { return {Cell::ErrorValue, std::move(error), 0.0}; }
// An Empty cell with empty text. The workbook gets a styled cell with no value, and the CSV gets
// an empty field.
const Cell blank{};

// The window's inputs a user would type for the same pile.
struct Typed {
    std::u16string d, hr, frk;
    // When false, the test ignores `reduction` and gives the window an empty reduction (see the
    // readPileCase call).
    bool weathered;
    std::u16string reduction, gamma;
};

struct Case {
    const char* name;
    std::array<Cell, 7> cells;  // 桩号, 桩径, 嵌岩深度, 岩石强度, 折减系数, γcR, 备注
    // The test tells computed rows from failed ones by testing the first character (*c.status), so
    // a computed case must use u"".
    const char16_t* status;     // "" when computed
    const char16_t* column;     // the failing input's column
    Typed typed;                // for a computed row: the window's inputs
    // casesFor drops these cases for the CSV forms. Every later case then moves up one index, and
    // sheetRowOf gives it a different sheet row in those forms.
    bool workbookOnly = false;  // a cell only a workbook can hold
};

// Used for cases whose typed inputs equal the start pile, such as A1, A8 and C1.
const Typed kDefault{u"1000", u"1.0d", u"25", true, u"0.70", u"1.80"};

// The vector is a function-local static built once. This keeps the Case pointers collected by
// casesFor valid for the whole test run.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"start pile of the window",
         {t("A1"), t("1000"), t("1.0d"), t("25"), t("0.70"), t("1.80"), t("备注")},
         u"",
         u"",
         kDefault},
        {"number cells are the numbers they hold",
         {t("A2"), n(1200, "1200"), n(3000, "3000"), n(40, "40"), t("否"), n(1.75, "1.75"), blank},
         u"",
         u"",
         {u"1200", u"3000", u"40", false, u"", u"1.75"}},
        {"multiple of d, empty reduction means not weathered",
         {t("A3"), t("1200"), t("1.5d"), t("9.9"), blank, t("1.70"), blank},
         u"",
         u"",
         {u"1200", u"1.5d", u"9.9", false, u"", u"1.70"}},
        {"\"no\" in any case means not weathered",
         {t("A4"), t("1000"), t("6000"), t("80"), t(" No "), blank, blank},
         u"",
         u"",
         {u"1000", u"6000", u"80", false, u"", u"1.80"}},
        {"empty gamma takes the window's 1.80",
         {t("A5"), t("1500"), t("2.5d"), t("60.5"), t("0.80"), blank, blank},
         u"",
         u"",
         {u"1500", u"2.5d", u"60.5", true, u"0.80", u"1.80"}},
        {"gamma below the code range computes with its hint",
         {t("A6"), t("1000"), t("1.0d"), t("25"), t("0.75"), t("1.5"), blank},
         u"",
         u"",
         {u"1000", u"1.0d", u"25", true, u"0.75", u"1.5"}},
        {"reduction 0 computes without shares",
         {t("A7"), t("1000"), t("1.0d"), t("25"), t("0"), t("1.80"), blank},
         u"",
         u"",
         {u"1000", u"1.0d", u"25", true, u"0", u"1.80"}},
        {"carried cell with comma and quote",
         {t("A8"), t("1000"), t("1.0d"), t("25"), t("0.70"), t("1.80"), t("甲,\"乙\"")},
         u"",
         u"",
         kDefault},
        {"d of 0 fails check 1",
         {t("B1"), t("0"), t("1.0d"), t("0"), t("0.70"), t("1.80"), blank},
         u"桩身直径数据有错",
         u"桩径",
         {}},
        {"empty required d",
         {t("B2"), blank, t("1.0d"), t("25"), t("0.70"), t("1.80"), blank},
         u"桩身直径数据有错",
         u"桩径",
         {}},
        {"d with a thousands comma",
         {t("B3"), t("1,000"), t("1.0d"), t("25"), t("0.70"), t("1.80"), blank},
         u"桩身直径数据有错",
         u"桩径",
         {}},
        {"d with a trailing blank",
         {t("B4"), t("1000 "), t("1.0d"), t("25"), t("0.70"), t("1.80"), blank},
         u"桩身直径数据有错",
         u"桩径",
         {}},
        {"text in the depth column",
         {t("B5"), t("1000"), t("abc"), t("25"), t("0.70"), t("1.80"), blank},
         u"嵌岩深度数据有错",
         u"嵌岩深度",
         {}},
        {"empty required depth",
         {t("B6"), t("1000"), blank, t("25"), t("0.70"), t("1.80"), blank},
         u"嵌岩深度数据有错",
         u"嵌岩深度",
         {}},
        {"upper-case D is no marker",
         {t("B7"), t("1000"), t("1.5D"), t("25"), t("0.70"), t("1.80"), blank},
         u"嵌岩深度数据有错",
         u"嵌岩深度",
         {}},
        {"socket shorter than d",
         {t("B8"), t("1000"), t("900"), t("25"), t("0.70"), t("1.80"), blank},
         u"嵌岩深度小于1倍桩径",
         u"嵌岩深度",
         {}},
        {"frk of 0 fails check 3",
         {t("B9"), t("1000"), t("1.0d"), t("0"), t("0.70"), t("1.80"), blank},
         u"岩石单轴抗压强度有错",
         u"岩石强度",
         {}},
        {"text in the strength column",
         {t("B10"), t("1000"), t("1.0d"), t("二十五"), t("0.70"), t("1.80"), blank},
         u"岩石单轴抗压强度有错",
         u"岩石强度",
         {}},
        {"empty required strength",
         {t("B11"), t("1000"), t("1.0d"), blank, t("0.70"), t("1.80"), blank},
         u"岩石单轴抗压强度有错",
         u"岩石强度",
         {}},
        {"reduction above 1",
         {t("B12"), t("1000"), t("1.0d"), t("25"), t("1.01"), t("1.80"), blank},
         u"中风化岩石折减系数有错",
         u"折减系数",
         {}},
        {"是 is no factor",
         {t("B13"), t("1000"), t("1.0d"), t("25"), t("是"), t("1.80"), blank},
         u"中风化岩石折减系数有错",
         u"折减系数",
         {}},
        {"gamma of 1",
         {t("B14"), t("1000"), t("1.0d"), t("25"), t("0.70"), t("1"), blank},
         u"嵌岩段抗力分项系数有错",
         u"γcR",
         {}},
        {"text in the gamma column",
         {t("B15"), t("1000"), t("1.0d"), t("25"), t("0.70"), t("1.8a"), blank},
         u"嵌岩段抗力分项系数有错",
         u"γcR",
         {}},
        {"first failing check wins",
         {t("B16"), t("0"), t("abc"), t("0"), t("2"), t("1"), blank},
         u"桩身直径数据有错",
         u"桩径",
         {}},
        {"figures out of range",
         {t("B17"), t("1e200"), t("1.0d"), t("25"), t("0.70"), t("1.80"), blank},
         u"计算结果超出数值范围，请检查输入数据",
         u"",
         {}},
        {"formula with its computed value",
         {t("C1"), fv("800+200", 1000), t("1.0d"), t("25"), t("0.70"), t("1.80"), blank},
         u"",
         u"",
         kDefault,
         true},
        {"formula without a computed value",
         {t("C2"), t("1000"), t("1.0d"), f("SUM(X1:X9)"), t("0.70"), t("1.80"), blank},
         u"岩石单轴抗压强度有错",
         u"岩石强度",
         {},
         true},
        {"error value",
         {t("C3"), t("1000"), e("#DIV/0!"), t("25"), t("0.70"), t("1.80"), blank},
         u"嵌岩深度数据有错",
         u"嵌岩深度",
         {},
         true},
        {"boolean in a number column",
         {t("C4"), b(true), t("1.0d"), t("25"), t("0.70"), t("1.80"), blank},
         u"桩身直径数据有错",
         u"桩径",
         {},
         true},
        {"FALSE in the reduction column",
         {t("C5"), n(1000, "1000"), t("1.0d"), n(25, "25"), b(false), n(1.8, "1.8"), blank},
         u"",
         u"",
         {u"1000", u"1.0d", u"25", false, u"", u"1.8"},
         true},
        {"formula without a value names no pile",
         {f("\"ZH\"&1"), t("1000"), t("1.0d"), t("25"), t("0.70"), t("1.80"), blank},
         kPileNameUnreadable,
         u"桩号",
         {},
         true},
        {"a 桩号 longer than a report column can hold",
         {t("第三十三号泊位前沿排架桩基础承台下方东侧第一排自北端起第七根斜桩之二"), t("1000"), t("1.0d"), t("25"),
          t("0.70"), t("1.80"), blank},
         kPileNameTooLong.data(),
         u"桩号",
         {}},
        {"a 桩号 with a tab would break the report's columns",
         {t("A\t9"), t("1000"), t("1.0d"), t("25"), t("0.70"), t("1.80"), blank},
         kPileNameHasControl.data(),
         u"桩号",
         {}},
        {"number 0.7 reads as exactly 0.7",
         {t("C7"), n(1000, "1000"), n(1500, "1500"), n(25, "25"), n(0.7, "0.7"), blank, blank},
         u"",
         u"",
         {u"1000", u"1500", u"25", true, u"0.7", u"1.80"},
         true},
    };
    return all;
}

// The order matches Case::cells, so header c names cell c in every row. The test expects column 5
// to read back as γcR.
const std::array<const char*, 7> kHeaders{"桩号", "桩径", "嵌岩深度", "岩石强度", "折减系数", "γcR", "备注"};

// Only &, < and " are escaped, which covers the formula and text bodies this file writes. All
// other bytes, including multi-byte UTF-8 such as the Chinese texts, are copied unchanged.
std::string xmlEscaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// Gives one letter per index, so it is only meant for the seven columns here (0 to 6 give A to G).
std::string columnLetter(std::size_t c) { return std::string(1, static_cast<char>('A' + c)); }

// The cases' rows with a blank row after the first three (it is no pile: row numbers go on).
int sheetRowOf(std::size_t caseIndex) { return static_cast<int>(caseIndex) + 2 + (caseIndex >= 3 ? 1 : 0); }

// The four ways the parameterised test saves the same cases. Only Xlsx keeps the workbookOnly
// cases.
enum class Form { Xlsx, CsvUtf8Mark, CsvUtf8, CsvGb18030 };

// Used as the gtest parameter name and in traces. Parameter names may hold only letters, digits
// and underscores, hence "csv_utf8_bom" rather than a dotted or spaced name.
std::string formName(Form form) {
    switch (form) {
        case Form::Xlsx:
            return "xlsx";
        case Form::CsvUtf8Mark:
            return "csv_utf8_bom";
        case Form::CsvUtf8:
            return "csv_utf8";
        case Form::CsvGb18030:
            return "csv_gb18030";
    }
    return {};
}

// Order is kept, so entry i of the result is the case for schedule row i. For xlsx every case is
// included; for the other forms the workbookOnly ones are skipped.
std::vector<const Case*> casesFor(Form form) {
    std::vector<const Case*> out;
    for (const Case& c : cases()) {
        if (form == Form::Xlsx || !c.workbookOnly) out.push_back(&c);
    }
    return out;
}

// Writes the cases into `folder` in the given form and returns the file's path. A failed write is
// reported by EXPECT, and the path is still returned so the reader's error shows up next.
QString writeSchedule(const QString& folder, Form form) {
    const std::vector<const Case*> rows = casesFor(form);
    if (form == Form::Xlsx) {
        // Headers as shared strings, texts as inline strings: both are how Excel and other tools write them.
        std::vector<std::string> shared(kHeaders.begin(), kHeaders.end());
        std::string xml = "<row r=\"1\">";
        // Each header cell is a shared-string reference whose value is its index into `shared`.
        // For example, column 0 writes A1 with <v>0</v>, which points at "桩号".
        for (std::size_t c = 0; c < kHeaders.size(); ++c)
            xml += "<c r=\"" + columnLetter(c) + "1\" t=\"s\"><v>" + std::to_string(c) + "</v></c>";
        xml += "</row>";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Sheet rows come from sheetRowOf, so no <row> element exists for row 5. Case 3 is
            // written as row 6, matching the CSV's empty line.
            const std::string r = std::to_string(sheetRowOf(i));
            xml += "<row r=\"" + r + "\">";
            for (std::size_t c = 0; c < rows[i]->cells.size(); ++c) {
                const Cell& cell = rows[i]->cells[c];
                const std::string ref = " r=\"" + columnLetter(c) + r + "\"";
                char number[32];
                // %.17g writes enough digits for the double to read back bit for bit. For example,
                // 0.7 is written as 0.69999999999999996, which the C7 case then compares with the
                // typed "0.7".
                std::snprintf(number, sizeof number, "%.17g", cell.number);
                switch (cell.kind) {
                    case Cell::Text:
                        // xml:space="preserve" keeps the leading and trailing blanks in " No " and
                        // "1000 ". Those cases depend on the reader seeing them.
                        xml += "<c" + ref + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xmlEscaped(cell.text) +
                               "</t></is></c>";
                        break;
                    case Cell::Number:
                        xml += "<c" + ref + " s=\"1\"><v>" + number + "</v></c>";
                        break;
                    case Cell::Boolean:
                        // A boolean cell has t="b" and holds 1 or 0. The C4 case expects TRUE to
                        // fail as a diameter, and C5 expects FALSE to mean not weathered.
                        xml += "<c" + ref + " t=\"b\"><v>" + (cell.text == "TRUE" ? "1" : "0") + "</v></c>";
                        break;
                    case Cell::FormulaWithValue:
                        // There is no t attribute, so the cached <v> is a number. C1 expects its
                        // 1000 to be read as the diameter.
                        xml += "<c" + ref + "><f>" + xmlEscaped(cell.text) + "</f><v>" + number + "</v></c>";
                        break;
                    case Cell::FormulaWithoutValue:
                        xml += "<c" + ref + "><f>" + xmlEscaped(cell.text) + "</f></c>";
                        break;
                    case Cell::ErrorValue:
                        // t="e" marks an error value. The reader must fail it as a depth rather
                        // than read its text.
                        xml += "<c" + ref + " t=\"e\"><v>" + cell.text + "</v></c>";
                        break;
                    case Cell::Empty:
                        xml += "<c" + ref + " s=\"2\"/>";  // a styled cell without content
                        break;
                }
            }
            xml += "</row>";
        }
        const QString path = folder + "/schedule.xlsx";
        EXPECT_TRUE(pilecalc::test::writeXlsx(path.toStdString(), xml, shared));
        return path;
    }
    // Every cell, whatever its kind, is written as its `text`. This is why Number cells carry
    // their own CSV text.
    std::u16string text;
    std::vector<std::u16string> header;
    for (const char* h : kHeaders) header.push_back(QString::fromUtf8(h).toStdU16String());
    // csvRecord must quote fields as needed. A8's note 甲,"乙" holds a comma and quotes, and the
    // test expects it back unchanged in result column 6.
    text += csvRecord(header) + u"\r\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // An empty line before the fourth case mirrors the workbook's missing row 5, so sheetRowOf
        // holds for both forms.
        if (i == 3) text += u"\r\n";
        std::vector<std::u16string> fields;
        for (const Cell& cell : rows[i]->cells) fields.push_back(QString::fromStdString(cell.text).toStdU16String());
        // Even-indexed records end in CRLF and odd ones in LF, so the reader must accept both in
        // one file.
        text += csvRecord(fields) + (i % 2 ? u"\n" : u"\r\n");  // both line ends in one file
    }
    QByteArray bytes;
    if (form == Form::CsvGb18030) {
        // The GB18030 form holds the same Unicode text as the UTF-8 forms. The reader is expected
        // to detect it and report "GB18030/GBK".
        QStringEncoder gb("GB18030");
        bytes = gb.encode(QString::fromStdU16String(text));
    } else {
        bytes = QString::fromStdU16String(text).toUtf8();
        // The three bytes EF BB BF are the UTF-8 byte-order mark. Only this form carries it, and
        // it is expected to be reported as "UTF-8 (带 BOM)".
        if (form == Form::CsvUtf8Mark) bytes.prepend("\xEF\xBB\xBF");
    }
    const QString path = folder + "/schedule.csv";
    EXPECT_TRUE(pilecalc::test::writeFile(path, bytes));
    return path;
}

class EveryForm : public ::testing::TestWithParam<Form> {};

// For each form, writes the cases, reads them back, computes in two precision modes, and holds
// every row against the same inputs read and computed as the window does.
TEST_P(EveryForm, EveryRowPassesOrFailsAsTheWindowDoes) {
    QTemporaryDir folder;
    const Form form = GetParam();
    const QString path = writeSchedule(folder.path(), form);
    // The second argument is the decimal separator; the comma-locale test below passes u','. The
    // reader is chosen by the file's extension.
    const Schedule schedule = readScheduleFile(path, u'.');
    ASSERT_TRUE(schedule.ok()) << toUtf8(schedule.error);
    // A workbook reports no encoding; each CSV form reports the encoding it was detected as.
    const std::u16string expectedEncoding = form == Form::Xlsx          ? u""
                                            : form == Form::CsvUtf8Mark ? u"UTF-8 (带 BOM)"
                                            : form == Form::CsvUtf8     ? u"UTF-8"
                                                                        : u"GB18030/GBK";
    EXPECT_EQ(schedule.encoding, expectedEncoding);
    ASSERT_EQ(schedule.columns.size(), kHeaders.size());
    EXPECT_EQ(schedule.columns[5].header, u"γcR");

    const std::vector<const Case*> rows = casesFor(form);
    // The empty row between the third and fourth cases yields no schedule row, so row i matches
    // case i.
    ASSERT_EQ(schedule.rows.size(), rows.size()) << "the blank row is no pile, every other row is one";
    // Statuses do not depend on the mode. The figure texts are compared against resultTexts in the
    // same mode each time.
    for (const PrecisionMode mode : {PrecisionMode::TwoDecimals, PrecisionMode::TruncateHundreds}) {
        const ScheduleResults results = computeSchedule(schedule, mode, u'.');
        const std::vector<std::u16string> headers = resultHeaders(schedule);
        int computed = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Case& c = *rows[i];
            SCOPED_TRACE(std::string(c.name) + " (" + formName(form) + ")");
            // After the empty row the numbers jump: case 2 is row 4 and case 3 is row 6.
            EXPECT_EQ(schedule.rows[i].rowNumber, sheetRowOf(i));
            const RowOutcome& outcome = results.outcomes[i];
            EXPECT_EQ(outcome.status, c.status);
            EXPECT_EQ(outcome.statusColumn, c.column);
            const std::vector<std::u16string> texts = resultRowTexts(results, i);
            ASSERT_EQ(texts.size(), headers.size());
            // The last result column repeats the status, and it is empty for a computed row.
            EXPECT_EQ(texts.back(), c.status);
            // The schedule's own cells come through unchanged.
            EXPECT_EQ(toUtf8(texts[6]), c.cells[6].text);
            // A failed row leaves every result column empty, from hardness (index 7) up to but not
            // including the status column.
            if (*c.status) {
                EXPECT_FALSE(outcome.computed);
                for (std::size_t k = 7; k + 1 < texts.size(); ++k) EXPECT_EQ(texts[k], u"") << "column " << k;
                continue;
            }
            ++computed;
            // Only computed rows are counted, starting at 1, so a failed row takes no pile number.
            EXPECT_EQ(outcome.pileNumber, computed);
            // The same inputs typed into the window: its reading, its figures, its texts.
            const PileReading window =
                readPileCase({c.typed.d, c.typed.hr, c.typed.frk, c.typed.weathered ? c.typed.reduction : u"",
                              c.typed.gamma, c.typed.weathered},
                             u'.');
            // The reading above gives readPileCase an empty reduction for an unweathered pile, as
            // the window does. Its result must then match both the schedule's weathered flag and
            // its reduction.
            ASSERT_TRUE(window.ok());
            const PileResult r = computePile(window.pile);
            EXPECT_EQ(schedule.rows[i].inputs.weathered, c.typed.weathered);
            // The doubles are compared byte for byte, so 0.0 and -0.0 differ here. A number cell's
            // 0.7 must be exactly the double that "0.7" typed in the window gives.
            EXPECT_EQ(std::memcmp(&schedule.rows[i].reading.pile.reduction, &window.pile.reduction, sizeof(double)), 0);
            const auto shown = resultTexts(r, mode, u'.');
            // Result columns follow the schedule's seven own columns. Index 7 is hardness, 8 is
            // hr/d, 9 to 13 are the figures, 14 and 15 the shares, 16 Qcd, and 17 the status.
            EXPECT_EQ(texts[7], r.hardness);
            EXPECT_EQ(texts[9], shown[0].text);   // ζs
            EXPECT_EQ(texts[10], shown[1].text);  // ζp
            EXPECT_EQ(texts[11], shown[2].text);  // Qcs
            EXPECT_EQ(texts[12], shown[3].text);  // Qcp
            EXPECT_EQ(texts[13], shown[4].text);  // Qck
            EXPECT_EQ(texts[16], shown[5].text);  // Qcd
            // The shares are what the labels show between their brackets.
            EXPECT_EQ(u"侧阻力Qcs(kN)" + (texts[14].empty() ? u"" : u" [ " + texts[14] + u" ]"), shown[6].text);
            // An empty share means the label shows no brackets. For example, the reduction-0 case
            // (A7) computes without shares.
            EXPECT_EQ(u"端阻力Qcp(kN)" + (texts[15].empty() ? u"" : u" [ " + texts[15] + u" ]"), shown[7].text);
        }
        // Checked once per mode, so both modes must agree on how many rows computed.
        EXPECT_EQ(results.computedCount, computed);
        EXPECT_EQ(results.failedCount, static_cast<int>(rows.size()) - computed);
    }
}

// Parameter names come from formName, so each run is named like
// Schedules/EveryForm.EveryRowPassesOrFailsAsTheWindowDoes/csv_gb18030.
INSTANTIATE_TEST_SUITE_P(Schedules, EveryForm,
                         ::testing::Values(Form::Xlsx, Form::CsvUtf8Mark, Form::CsvUtf8, Form::CsvGb18030),
                         [](const auto& info) { return formName(info.param); });

// Known figures, independent of the checks above: the default pile at mode 2 and the
// two further examples of the code's worked cases.
TEST(ScheduleFigures, KnownPilesShowTheirKnownFigures) {
    // English headers, with "no" in the reduction column, so P2 is an unweathered pile.
    InputRows rows = parseCsv(
        u"pile,d,hr,frk,reduction,gamma\n"
        u"P1,1000,1.0d,25,0.70,1.80\n"
        u"P2,1200,3000,40,no,1.75\n"
        u"P3,1000,6000,80,0.75,1.70\n");
    const Schedule schedule = readSchedule(rows, u'.');
    ASSERT_TRUE(schedule.ok());
    // In each expected row, Qck is Qcs plus Qcp in P1 and P3 (3848 + 9896 = 13744), and Qcd is Qck
    // over γcR rounded (13744 / 1.80 = 7635.6 → 7636). The shares are Qcs and Qcp over Qck (3848 /
    // 13744 ≈ 28%).
    const ScheduleResults results = computeSchedule(schedule, PrecisionMode::WholeUnits, u'.');
    // The second column is hr/d: "1.0d" gives 1.00, 3000 / 1200 gives 2.50, and 6000 / 1000 gives
    // 6.00.
    const std::vector<std::vector<std::u16string>> expected = {
        {u"较软岩", u"1.00", u"0.0490", u"0.5040", u"3848", u"9896", u"13744", u"28%", u"72%", u"7636", u""},
        {u"较硬岩", u"2.50", u"0.0945", u"0.4500", u"42751", u"20358", u"63108", u"68%", u"32%", u"36062", u""},
        {u"坚硬岩", u"6.00", u"0.0525", u"0.0900", u"65973", u"5655", u"71628", u"92%", u"8%", u"42134", u""},
    };
    // The schedule here has six columns of its own, so its results start at index 6.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto texts = resultRowTexts(results, i);
        EXPECT_EQ(std::vector<std::u16string>(texts.begin() + 6, texts.end()), expected[i]) << "row " << i;
    }
}

// Headers are found whatever their language, case, blanks, unit or order; the
// schedule is refused as a whole when a column is missing, doubled or absent.
TEST(ScheduleColumns, HeadersAndWholeScheduleFailures) {
    struct Row {
        const char* name;
        const char16_t* csv;
        // An empty error means the schedule is expected to read; otherwise it is the exact message
        // expected.
        const char16_t* error;  // "" when read
    };
    const Row table[] = {
        {"English names any case, blanks, units, shuffled",
         u"  FRK (MPa) ,Reduction,H R,D（mm）,GAMMA,Pile\n25,0.7,1.0d,1000,1.8,X\n", u""},
        {"Chinese names with Greek capital", u"岩石强度,嵌岩深度,桩径,ΓCR\n25,1.0d,1000,1.8\n", u""},
        {"blank lines before the header", u"\n,,\n桩径,嵌岩深度,岩石强度\n1000,1.0d,25\n", u""},
        {"header only: no piles", u"桩径,嵌岩深度,岩石强度\n", u""},
        {"missing required column", u"桩号,桩径,嵌岩深度\nA,1000,1.0d\n", u"缺少必需的列“岩石强度”（或“frk”）"},
        {"duplicate column", u"桩径,嵌岩深度,岩石强度,D\n1000,1.0d,25,1200\n", u"列“D”重复（第 A 列和第 D 列）"},
        {"nothing at all", u"\r\n\r\n",
         u"桩位表是空的：第一行应为列名（桩号、桩径、嵌岩深度、岩石强度、折减系数、γcR）"},
    };
    // Each CSV is parsed and read on its own, and the error text must match exactly.
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        const Schedule s = readSchedule(parseCsv(r.csv), u'.');
        EXPECT_EQ(s.error, r.error);
        // A header-only schedule has no rows, so computing its first row is skipped.
        if (!*r.error && !s.rows.empty()) {
            const ScheduleResults results = computeSchedule(s, kStartPrecision, u'.');
            EXPECT_TRUE(results.outcomes[0].computed) << toUtf8(results.outcomes[0].status);
            EXPECT_EQ(resultRowTexts(results, 0).back(), u"");
        }
    }
    // Without a reduction column no pile is weathered; without 桩号 the results number
    // the computed piles as the window does, a failed row gets no number.
    const Schedule plain =
        readSchedule(parseCsv(u"桩径,嵌岩深度,岩石强度\n1000,1.0d,25\n0,1.0d,25\n1000,2.0d,25\n"), u'.');
    ASSERT_TRUE(plain.ok());
    // With no reduction column, the first row's weathered flag is false.
    EXPECT_FALSE(plain.rows[0].inputs.weathered);
    const ScheduleResults numbered = computeSchedule(plain, kStartPrecision, u'.');
    // Without a 桩号 column, the results gain one in front. The rows get ZH1, then nothing for the
    // d-of-0 row, then ZH2, because numbers count only computed piles.
    EXPECT_EQ(resultHeaders(plain).front(), u"桩号");
    EXPECT_EQ(resultRowTexts(numbered, 0).front(), u"ZH1");
    EXPECT_EQ(resultRowTexts(numbered, 1).front(), u"");
    EXPECT_EQ(resultRowTexts(numbered, 2).front(), u"ZH2");

    // A value right of the last named column is kept under an empty header.
    const Schedule wide = readSchedule(parseCsv(u"d,hr,frk\n1000,1.0d,25,,外\n"), u'.');
    // The two extra cells give columns 4 and 5 beyond the three named ones. Column 4 holds only an
    // empty field, and its header is empty.
    ASSERT_EQ(wide.columns.size(), 5u);
    EXPECT_EQ(wide.columns[4].header, u"");
    const ScheduleResults carried = computeSchedule(wide, kStartPrecision, u'.');
    // Index 5 in the results because the added 桩号 column shifts every schedule column right by
    // one.
    EXPECT_EQ(resultRowTexts(carried, 0)[5], u"外");
}

// What cannot be read at all is said, not guessed.
TEST(ScheduleFiles, UnreadableFilesAreRefusedWithTheirReason) {
    QTemporaryDir folder;
    const QString notZip = folder.path() + "/broken.xlsx";
    // The file starts like a zip archive but is not one, and must be refused as not a workbook.
    ASSERT_TRUE(pilecalc::test::writeFile(notZip, "PK\x03\x04 not a workbook"));
    EXPECT_EQ(readScheduleFile(notZip, u'.').error, u"不是有效的 .xlsx 工作簿");
    const QString brokenXml = folder.path() + "/brokenxml.xlsx";
    // The <c> element is never closed, so the sheet XML does not parse.
    ASSERT_TRUE(pilecalc::test::writeXlsx(brokenXml.toStdString(), "<row r=\"1\"><c r=\"A1\"><v>1</v></row>", {}));
    EXPECT_EQ(readScheduleFile(brokenXml, u'.').error, u"工作簿已损坏，无法读取");
    const QString badIndex = folder.path() + "/badindex.xlsx";
    // Shared-string index 5 with an empty shared-string list must be treated as a damaged
    // workbook.
    ASSERT_TRUE(
        pilecalc::test::writeXlsx(badIndex.toStdString(), "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>", {}));
    EXPECT_EQ(readScheduleFile(badIndex, u'.').error, u"工作簿已损坏，无法读取");
    const QString notText = folder.path() + "/binary.csv";
    // The length is given explicitly so all six bytes are written. The reader must refuse them as
    // neither UTF-8 nor GB18030.
    ASSERT_TRUE(pilecalc::test::writeFile(notText, QByteArray("\xFF\xFF\xFF,\x80\n", 6)));
    EXPECT_EQ(readScheduleFile(notText, u'.').error, u"无法识别文件的编码（应为 UTF-8 或 GB18030/GBK）");
    // Only that some error is given is checked, not its wording.
    EXPECT_EQ(readScheduleFile(folder.path() + "/missing.csv", u'.').error.empty(), false);
    // The file does not exist, yet the error is about the extension, so the extension is checked
    // before the file is opened.
    EXPECT_EQ(readScheduleFile(folder.path() + "/schedule.txt", u'.').error, u"桩位表应为 .xlsx 或 .csv 文件");
}

// A comma locale: the depth is read with the locale's separator like the window's
// cbe_hr, the other inputs with a period, the figures come out with commas.
TEST(ScheduleLocale, CommaLocaleReadsTheDepthAsTheWindowDoes) {
    // There are three rows. The first has a comma depth and a comma frk, the second a period
    // depth, and the third a comma depth.
    const Schedule ok =
        readSchedule(parseCsv(u"d,hr,frk\n1000,\"1,5d\",\"2,5\"\n1000,1.5d,25\n1000,\"1,5d\",25\n"), u',');
    ASSERT_TRUE(ok.ok());
    const ScheduleResults results = computeSchedule(ok, PrecisionMode::TwoDecimals, u',');
    EXPECT_EQ(results.outcomes[0].status, u"岩石单轴抗压强度有错");  // frk is period-decimal in the window too
    // The period-decimal depth also computes under the comma locale.
    EXPECT_TRUE(results.outcomes[1].computed);
    EXPECT_TRUE(results.outcomes[2].computed);
    // Index 5 is hr/d, since column 0 is the added 桩号: 1.5d gives 1.50, shown with the locale's
    // comma.
    EXPECT_EQ(resultRowTexts(results, 2)[5], u"1,50");  // hr/d with the locale's comma
}

}  // namespace

namespace {

// The template the window offers: written by the workbook writer, read back by the reader,
// its example pile is the window's start pile.
TEST(ScheduleTemplate, TemplateReadsBackAsTheStartPile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("桩位表模板.xlsx");
    // Returns an empty text on success and an error text otherwise.
    ASSERT_EQ(pilecalc::cli::writeScheduleTemplate(path), u"");
    const Schedule schedule = readScheduleFile(path, u'.');
    ASSERT_TRUE(schedule.ok()) << toUtf8(schedule.error);
    ASSERT_EQ(schedule.rows.size(), 1u);
    std::vector<ColumnRole> roles;
    for (const ScheduleColumn& c : schedule.columns) roles.push_back(c.role);
    // Every one of the template's seven columns must be found in this order, the last as Other.
    EXPECT_EQ(roles, (std::vector<ColumnRole>{ColumnRole::Pile, ColumnRole::D, ColumnRole::Hr, ColumnRole::Frk,
                                              ColumnRole::Reduction, ColumnRole::Gamma, ColumnRole::Other}));
    const ScheduleRow& row = schedule.rows[0];
    // The template's one example pile sits on sheet row 2, right under the header.
    EXPECT_EQ(row.rowNumber, 2);
    EXPECT_EQ(row.name, u"ZH1");
    EXPECT_EQ(row.inputs.d, u"1000");
    EXPECT_EQ(row.inputs.hr, u"1.0d");
    // The template's reduction and γcR read back as "0.7" and "1.8". Its figures match the
    // window's start pile, the same 7636 as P1 above.
    EXPECT_EQ(row.inputs.reduction, u"0.7");
    EXPECT_EQ(row.inputs.gammaCR, u"1.8");
    const ScheduleResults results = computeSchedule(schedule, kStartPrecision, u'.');
    EXPECT_EQ(resultRowTexts(results, 0)[16], u"7636");
    // Written again over itself: the safe replacement leaves one file, no temporary one.
    ASSERT_EQ(pilecalc::cli::writeScheduleTemplate(path), u"");
    // QDir::Hidden is included so a hidden file left behind after the rewrite would also be
    // counted.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // A path inside a folder that does not exist must give a non-empty error text.
    EXPECT_NE(pilecalc::cli::writeScheduleTemplate(folder.filePath("no/such/folder/t.xlsx")), u"");
}

// A small file must not claim gigabytes: one far cell per row, a CSV of nothing but
// commas or line ends, or one very wide row that would pad every other. Each reader
// stops at its limit (lowered here so the test allocates little) and says why.
TEST(ScheduleLimits, HostileSheetsAreRefusedBeforeTheyFillMemory) {
    // The cell limit passed to each reader in place of its default, so the refused inputs stay
    // small.
    constexpr std::size_t limit = 100'000;
    // Returns the reader's too-large flag and checks that parsing stopped after at most limit + 1
    // rows.
    const auto csvTooLarge = [&](const std::u16string& text) {
        bool tooLarge = false;
        const InputRows rows = parseCsv(text, &tooLarge, limit);
        EXPECT_LE(rows.size(), limit + 1);
        return tooLarge;
    };
    // 100,001 commas on one line make 100,002 empty fields, just over the limit.
    EXPECT_TRUE(csvTooLarge(std::u16string(limit + 1, u',')));
    EXPECT_TRUE(csvTooLarge(std::u16string(limit + 1, u'\n')));
    // A lone CR counts as a line end too, so this is 100,001 lines.
    EXPECT_TRUE(csvTooLarge(std::u16string(limit + 1, u'\r')));
    std::u16string ordinary = u"桩径,嵌岩深度,岩石强度\n";
    // 1,001 rows of three fields make 3,003 cells, well under the limit.
    for (int i = 0; i < 1000; ++i) ordinary += u"1000,1.0d,25\n";
    EXPECT_FALSE(csvTooLarge(ordinary));

    // Every row names cell XFD (column 16384): ten rows pass 100,000 cells.
    QByteArray sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>d</t></is></c></row>";
    for (int r = 2; r <= 12; ++r)
        sheet += QByteArray("<row r=\"%1\"><c r=\"XFD%1\"><v>1</v></c></row>").replace("%1", QByteArray::number(r));
    sheet += "</sheetData></worksheet>";
    EXPECT_EQ(readSheetXml(sheet, {}, limit).error, kScheduleTooLarge);
    // Twelve rows padded to 16,384 columns are 196,608 cells, under the 196,620 allowed here, so
    // the same sheet reads.
    EXPECT_EQ(readSheetXml(sheet, {}, 12 * 16384 + 12).error, u"");

    // The header and 201 rows padded to one row's 1,000 columns: 202,000 cells.
    std::u16string wide = u"d,hr,frk\n" + std::u16string(999, u',') + u"x\n";
    for (int i = 0; i < 200; ++i) wide += u"1000,1.0d,25\n";
    // 202 rows (the header, the wide row and 200 piles) each padded to 1,000 columns make 202,000
    // cells.
    EXPECT_EQ(readSchedule(parseCsv(wide), u'.', limit).error, kScheduleTooLarge);
    // A count equal to the limit is allowed: exactly 202,000 reads.
    EXPECT_EQ(readSchedule(parseCsv(wide), u'.', 202'000).error, u"");

    // The files use the real limit: a CSV whose one row spans Excel's 16,384 columns
    // would pad 200 rows to 3.3 million cells.
    QTemporaryDir folder;
    QFile csv(folder.filePath("宽.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // 16,383 commas before "x" make 16,384 fields in that row.
    csv.write("d,hr,frk\n" + QByteArray(16383, ',') + "x\n");
    for (int i = 0; i < 200; ++i) csv.write("1000,1.0d,25\n");
    csv.close();
    // readScheduleFile takes no limit argument and must still refuse this file.
    EXPECT_EQ(readScheduleFile(csv.fileName(), u'.').error, kScheduleTooLarge);
}

}  // namespace
