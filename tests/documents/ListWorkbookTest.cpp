// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook of an optimisation list against a reference: the list's cells made the
// plain way (ResultList::cell() per column, each text read by sheetCell) and written by
// a simple libxlsxwriter writer, the way the list's workbooks were first written. Both
// files are read back with openpyxl and must hold the same sheets, cells, number
// formats, frozen panes and column widths.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "documents/XlsxWorkbook.h"
#include "optimisation/BatchRun.h"
#include "optimisation/ListSheet.h"
#include "reports/ReportFormat.h"
#include "reports/TextColumns.h"
#include "support/Utf.h"
#include "support/WorkbookReader.h"

namespace pilecalc {
namespace {

// The list's rows as the list shows them, a cell at a time.
SheetTable referenceTable(const ResultList& list, std::u16string_view name, const Lines& notes) {
    SheetTable table;
    table.name = std::u16string(name);
    // The headers go through sheetCell with '.' as separator, so header cells are made the same
    // way as row cells.
    for (int c = 0; c < kResultColumns; ++c) table.headers.push_back(sheetCell(resultColumnHeader(c), u'.').text);
    table.rowCount = list.size();
    table.notes = notes;
    // Without a context the list falls back to '.', the same separator the headers use.
    const char16_t sep = list.context() ? list.context()->separator() : u'.';
    // The lambda holds a reference to the list, so the list must outlive the table and every call
    // to row.
    table.row = [&list, sep](std::size_t i, std::vector<SheetCell>& cells) {
        cells.assign(kResultColumns, {});
        // Column 0 is made by numbering piles from 1 against the list's size, not by list.cell();
        // the other columns come from cell(i, c).
        cells[0] = sheetCell(reportformat::listPileName(i + 1, list.size()), sep);
        for (int c = 1; c < kResultColumns; ++c) cells[static_cast<std::size_t>(c)] = sheetCell(list.cell(i, c), sep);
    };
    return table;
}

std::string sheetNameOf(const SheetTable& table, std::size_t index) {
    std::string name = test::toUtf8(table.name);
    // The first sheet keeps the plain name; index 1 becomes " (2)", index 2 becomes " (3)", and so
    // on.
    if (index > 0) name += " (" + std::to_string(index + 1) + ")";
    return name;
}

// libxlsxwriter, one cell at a time: bold frozen header, numbers in their formats,
// widths of the widest text plus two, further sheets with their header, the notes
// below the last row (on a sheet of their own when the last one is too full).
void writeReference(const std::string& path, const SheetTable& table, std::size_t sheetRows) {
    lxw_workbook* book = workbook_new(path.c_str());
    // workbook_new gives NULL when the file cannot be made.
    ASSERT_NE(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    std::map<std::string, lxw_format*> formats;
    // Row 0 of each sheet is the header. For example, 300 rows with sheetRows 70 give perSheet 69,
    // then ceil(300/69) = 5 sheets and 300 − 4·69 = 24 rows on the last sheet.
    const std::size_t perSheet = sheetRows - 1;
    // The max keeps at least one sheet, so an empty list still gets a header and its notes.
    std::size_t sheets = std::max<std::size_t>(1, (table.rowCount + perSheet - 1) / perSheet);
    const std::size_t lastRows = table.rowCount - (sheets - 1) * perSheet;
    // The notes need one blank row plus their own rows. With 24 rows and 2 notes, 24 + 1 + 2 = 27
    // ≤ 69, so no sheet is added.
    if (!table.notes.empty() && lastRows + 1 + table.notes.size() > perSheet) ++sheets;
    std::vector<SheetCell> cells;
    for (std::size_t s = 0; s < sheets; ++s) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, sheetNameOf(table, s).c_str());
        std::vector<int> widths;
        for (std::size_t c = 0; c < table.headers.size(); ++c) {
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), test::toUtf8(table.headers[c]).c_str(), bold);
            widths.push_back(DisplayWidth(table.headers[c]));
        }
        worksheet_freeze_panes(sheet, 1, 0);
        // Clamping to rowCount makes first equal last on an added notes-only sheet, so that sheet
        // gets a header and notes but no rows.
        const std::size_t first = std::min(table.rowCount, s * perSheet);
        const std::size_t last = std::min(table.rowCount, first + perSheet);
        for (std::size_t i = first; i < last; ++i) {
            table.row(i, cells);
            const auto r = static_cast<lxw_row_t>(i - first + 1);
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const SheetCell& cell = cells[c];
                const auto col = static_cast<lxw_col_t>(c);
                if (cell.kind == SheetCell::Kind::Number) {
                    // Formats are kept by their format string, so each distinct number format is
                    // added to the workbook once.
                    lxw_format*& format = formats[cell.format];
                    if (!format) {
                        format = workbook_add_format(book);
                        format_set_num_format(format, cell.format.c_str());
                    }
                    worksheet_write_number(sheet, r, col, cell.value, format);
                } else if (cell.kind == SheetCell::Kind::Text) {
                    worksheet_write_string(sheet, r, col, test::toUtf8(cell.text).c_str(), nullptr);
                }
                // Widths come from the cell's text even for number cells, so columns are sized by
                // what the list shows.
                widths[c] = std::max(widths[c], DisplayWidth(cell.text));
            }
        }
        for (std::size_t c = 0; c < widths.size(); ++c)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::min(widths[c], 250) + 2.0, nullptr);
        if (s + 1 == sheets) {
            // Rows 1 to (last − first) hold data, so the notes start one row further down, after
            // one blank row. For example, with 24 rows the notes begin at 0-based row 26.
            auto r = static_cast<lxw_row_t>(last - first + 2);
            for (const auto& note : table.notes)
                worksheet_write_string(sheet, r++, 0, test::toUtf8(note).c_str(), nullptr);
        }
    }
    // Closing writes the file; any failure in writing it shows up only here.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

ResultList runList(OptimisationRanges ranges, BatchSettings settings) {
    BatchRun run(ranges, settings);
    // ~0ull asks for every step in one call, so the whole batch runs before takeRows() moves the
    // rows out.
    run.step(~0ull);
    return run.takeRows();
}

struct Shape {
    const char* name;
    ResultList list;
    std::size_t sheetRows;  // small ones try the continuation sheets
};

std::vector<Shape> shapes() {
    OptimisationRanges multiples;
    multiples.d = deriveRange(1000, 1900, 100);
    multiples.hr = deriveRange(1.0, 5.5, 0.5);
    multiples.hrInDiameters = true;
    multiples.frk = deriveRange(10, 40, 15);  // 300 rows
    OptimisationRanges millimetres;
    // By the same counting as the 300 rows above, this gives 7 × 7 × 5 = 245 rows.
    millimetres.d = deriveRange(800, 2600, 300);
    millimetres.hr = deriveRange(500, 9500, 1500);
    millimetres.frk = deriveRange(2.5, 82.5, 20);
    // Piles big enough for forces beyond seven digits: their texts are in scientific
    // form and stay texts.
    OptimisationRanges huge;
    // This gives 3 × 2 × 3 = 18 rows.
    huge.d = deriveRange(20000, 60000, 20000);
    huge.hr = deriveRange(1.0, 2.0, 1.0);
    huge.hrInDiameters = true;
    huge.frk = deriveRange(100, 300, 100);

    BatchSettings start;
    BatchSettings twoDecimals;
    twoDecimals.mode = PrecisionMode::TwoDecimals;
    BatchSettings hundreds;
    hundreds.mode = PrecisionMode::TruncateHundreds;
    hundreds.weathered = false;
    hundreds.gammaCR = u"1.65";
    BatchSettings comma;
    comma.mode = PrecisionMode::OneDecimal;
    comma.decimalSeparator = u',';
    comma.reduction = u"0,75";

    std::vector<Shape> out;
    // With sheetRows 70, the 300 rows spread over 5 sheets, as worked out in writeReference.
    out.push_back({"rawListOverSeveralSheets", runList(multiples, start), 70});
    ResultList sorted = runList(multiples, twoDecimals);
    sorted.sortAscending(SortKey::Qcd);
    out.push_back({"sortedByQcdWithTwoDecimals", std::move(sorted), documents::kXlsxSheetRows});
    ResultList byDiameter = runList(millimetres, hundreds);
    byDiameter.sortAscending(SortKey::Diameter);
    byDiameter.reverse();
    out.push_back({"hrInMillimetresTruncatedToHundredsReversed", std::move(byDiameter), 100});
    const ResultList all = runList(millimetres, twoDecimals);
    out.push_back({"filteredWithTwoDecimals", all.filtered({20000, 60000}), 50});
    // This shape checks the one-sheet case with no rows, only the header and the notes.
    out.push_back({"filteredToNothing", all.filtered({1, 2}), documents::kXlsxSheetRows});
    out.push_back({"commaSeparatorOneDecimal", runList(multiples, comma), documents::kXlsxSheetRows});
    out.push_back({"hugePilesInScientificForm", runList(huge, hundreds), documents::kXlsxSheetRows});
    return out;
}

// The value, kind and number format are all compared, so a number stored as text, or one with
// another format, fails here.
void expectSameCell(const test::WorkbookCell& got, const test::WorkbookCell& expected) {
    EXPECT_EQ(got.kind, expected.kind);
    EXPECT_EQ(got.value, expected.value);
    EXPECT_EQ(got.format, expected.format);
}

TEST(ListWorkbook, holdsTheCellsOfTheReferenceWriterForListsOfEveryShape) {
    const Lines notes = {u"注:采用《港口工程嵌岩桩设计与施工规程》JTS167-4-2012", u"计算时间：2026/12/13 10:00:00"};
    // The flag is kept across all shapes; at least one of them must show a force written in
    // scientific form.
    bool scientific = false;
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        QTemporaryDir dir;
        const std::string got = dir.filePath("list.xlsx").toStdString();
        const std::string expected = dir.filePath("reference.xlsx").toStdString();
        // writeWorkbook returns an empty string on success and an error text otherwise.
        ASSERT_EQ(
            documents::writeWorkbook(got, listSheet(shape.list, u"嵌岩桩优化计算原始结果", notes), shape.sheetRows),
            "");
        const SheetTable reference = referenceTable(shape.list, u"嵌岩桩优化计算原始结果", notes);
        writeReference(expected, reference, shape.sheetRows);
        QString error;
        const auto gotSheets = test::readWorkbook(QString::fromStdString(got), &error);
        // An empty result means reading failed; the reader then puts its reason in `error`.
        ASSERT_FALSE(gotSheets.empty()) << error.toStdString();
        const auto expectedSheets = test::readWorkbook(QString::fromStdString(expected), &error);
        ASSERT_FALSE(expectedSheets.empty()) << error.toStdString();
        ASSERT_EQ(gotSheets.size(), expectedSheets.size());
        std::size_t cells = 0;
        for (std::size_t s = 0; s < gotSheets.size(); ++s) {
            const auto& g = gotSheets[s];
            const auto& e = expectedSheets[s];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(g.name, e.name);
            EXPECT_EQ(g.frozen, e.frozen);
            EXPECT_EQ(g.maxRow, e.maxRow);
            EXPECT_EQ(g.widths, e.widths);
            // The counts are checked first, so the lookups below, which start from the reference's
            // cells, also rule out extra cells in the file under test.
            ASSERT_EQ(g.cells.size(), e.cells.size());
            for (const auto& [at, cell] : e.cells) {
                const auto it = g.cells.find(at);
                ASSERT_NE(it, g.cells.end()) << "row " << at.first << " column " << at.second;
                SCOPED_TRACE("row " + std::to_string(at.first) + " column " + std::to_string(at.second));
                expectSameCell(it->second, cell);
                // A string cell ('s') holding an 'E' is a force in scientific form kept as text.
                if (cell.kind == 's' && cell.value.find('E') != std::string::npos) scientific = true;
            }
            cells += g.cells.size();
        }
        // Every row of the list is there, 16 cells or fewer (an empty share), and the notes.
        EXPECT_GE(cells, shape.list.size() * 15 + 2);
    }
    // This check runs after the loop, so it passes when any one shape had a force in scientific
    // form.
    EXPECT_TRUE(scientific) << "no list had a force in scientific form";
}

}  // namespace
}  // namespace pilecalc
