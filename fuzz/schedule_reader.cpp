// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule reader on arbitrary input. The first byte picks the form: even, the
// rest is a CSV file's bytes (any encoding); odd, the rest is a worksheet's XML, and
// after a NUL byte the shared strings part (appended to a few fixed strings: the
// column names and some values, so the fuzzer reaches the checks quickly).
//
// Properties: nothing crashes or leaks; a CSV record written back with csvRecord
// reads as the same fields; sheet rows come in ascending order and no number cell is
// infinite or NaN; a usable schedule gives each row one cell per column, a failed
// row its message, a passed row a checked pile, and every result row one text per
// result column.
#include <cmath>
#include <string>

#include "fuzz/FuzzInput.h"
#include "schedule/CsvReading.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleResults.h"
#include "schedule/XlsxReading.h"

using namespace pilecalc;
using namespace pilecalc::schedule;
using pilecalc::fuzz::show;

namespace {

std::vector<std::u16string> textsOf(const InputRow& row) {
    std::vector<std::u16string> texts;
    for (const InputCell& cell : row.cells) texts.push_back(cell.text);
    return texts;
}

void checkSchedule(const InputRows& rows, char16_t sep) {
    const Schedule schedule = readSchedule(rows, sep);
    if (!schedule.ok()) {
        FUZZ_CHECK(schedule.rows.empty(), "rows beside a schedule error");
        return;
    }
    for (const ScheduleRow& row : schedule.rows) {
        FUZZ_CHECK(row.cells.size() == schedule.columns.size(), "a row without one cell per column");
        if (!row.ok()) continue;
        const PileCase& p = row.reading.pile;
        FUZZ_CHECK(row.reading.ok() && p.d > 0.0 && p.hr / p.d >= 1.0 && p.frk > 0.0 && p.reduction >= 0.0 &&
                       p.reduction <= 1.0 && p.gammaCR > 1.0,
                   "a passed row breaks the checked invariants: d " + show(p.d) + " hr " + show(p.hr));
    }
    const PrecisionMode mode = static_cast<PrecisionMode>(rows.size() % 5);
    const ScheduleResults results = computeSchedule(schedule, mode, sep);
    FUZZ_CHECK(results.computedCount + results.failedCount == static_cast<int>(schedule.rows.size()), "counts");
    const std::size_t width = resultHeaders(schedule).size();
    for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
        const std::vector<std::u16string> texts = resultRowTexts(results, i);
        FUZZ_CHECK(texts.size() == width, "a result row of the wrong width");
        FUZZ_CHECK(texts.back().empty() == results.outcomes[i].computed, "status " + show(texts.back()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const char16_t sep = (data[0] & 2) ? u',' : u'.';
    if ((data[0] & 1) == 0) {
        const DecodedText decoded = decodeCsvBytes(rest);
        if (!decoded.ok) return 0;
        const InputRows rows = parseCsv(decoded.text);
        for (const InputRow& row : rows) {
            if (row.cells.empty()) continue;
            const std::vector<std::u16string> texts = textsOf(row);
            const InputRows again = parseCsv(csvRecord(texts));
            FUZZ_CHECK(again.size() == 1 && textsOf(again[0]) == texts,
                       "record " + show(csvRecord(texts)) + " does not read back");
        }
        checkSchedule(rows, sep);
        return 0;
    }
    const qsizetype nul = rest.indexOf('\0');
    std::vector<std::u16string> strings = {u"桩号", u"桩径", u"嵌岩深度", u"岩石强度", u"折减系数",
                                           u"γcR",  u"1000", u"1.0d",     u"25",       u"否"};
    if (nul >= 0) {
        for (std::u16string& s : readSharedStrings(rest.mid(nul + 1))) strings.push_back(std::move(s));
    }
    const XlsxSheet sheet = readSheetXml(nul >= 0 ? rest.left(nul) : rest, strings);
    if (!sheet.error.empty()) {
        FUZZ_CHECK(sheet.rows.empty(), "rows beside a broken sheet");
        return 0;
    }
    int previous = 0;
    for (const InputRow& row : sheet.rows) {
        FUZZ_CHECK(row.number > previous, "rows out of order");
        previous = row.number;
        for (const InputCell& cell : row.cells) {
            FUZZ_CHECK(cell.kind != InputCell::Kind::Number || std::isfinite(cell.number), "a number cell not finite");
        }
    }
    checkSchedule(sheet.rows, sep);
    return 0;
}
