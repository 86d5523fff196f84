// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/Schedule.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <charconv>

#include "reports/PileName.h"
#include "schedule/CsvReading.h"
#include "schedule/XlsxReading.h"

namespace pilecalc::schedule {
namespace {

// A CSV schedule is read whole into memory; the largest sheet Excel saves is far smaller.
constexpr qint64 kMaxCsvBytes = 256ll * 1024 * 1024;

// Pairs a role with the two header names that select it; a required role whose column is absent
// makes readSchedule refuse the whole schedule.
struct RoleName {
    ColumnRole role;
    const char16_t* chinese;
    const char16_t* english;
    bool required;
};

// roleOfHeader takes the first entry whose name matches, and readSchedule checks the required
// entries in this order, so the first missing of 桩径, 嵌岩深度 and 岩石强度 is the one reported.
constexpr std::array<RoleName, 6> kRoles{{
    {ColumnRole::Pile, u"桩号", u"pile", false},
    {ColumnRole::D, u"桩径", u"d", true},
    {ColumnRole::Hr, u"嵌岩深度", u"hr", true},
    {ColumnRole::Frk, u"岩石强度", u"frk", true},
    {ColumnRole::Reduction, u"折减系数", u"reduction", false},
    {ColumnRole::Gamma, u"γcR", u"gamma", false},
}};

// The window's start text of γcR, taken where the schedule gives none.
constexpr char16_t kDefaultGamma[] = u"1.80";

// Blanks removed, case folded, a trailing unit in brackets dropped: "桩径 (mm)" -> "桩径".
QString normalised(std::u16string_view header) {
    QString text;
    for (const QChar c : QStringView(header)) {
        if (!c.isSpace()) text.append(c);
    }
    // Both ASCII and full-width brackets count, and the later opening bracket wins, so "桩径（mm)"
    // also loses its unit.
    if (text.endsWith(u')') || text.endsWith(u'）')) {
        const qsizetype open = std::max(text.lastIndexOf(u'('), text.lastIndexOf(u'（'));
        // A bracket at position 0 is kept, so a header such as "(mm)" stays whole rather than
        // becoming empty.
        if (open > 0) text.truncate(open);
    }
    // Folding case lets "D", "PILE" or "Gamma" match the lower-case names in kRoles.
    return text.toCaseFolded();
}

// std::to_chars with no format gives the shortest text that reads back as exactly the same double,
// choosing fixed or scientific by length: 1000 gives "1000", 0.7 gives "0.7", 1e20 gives "1e+20".
std::u16string numberText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

// An empty cell or a boolean FALSE means not weathered. A number cell means weathered, with that
// number as the factor. Any other non-text kind also counts as weathered, so its text goes to the
// reduction check.
bool meansNotWeathered(const InputCell& cell) {
    if (cell.kind == InputCell::Kind::Empty) return true;
    if (cell.kind == InputCell::Kind::Boolean) return cell.text == u"FALSE";
    if (cell.kind != InputCell::Kind::Text) return false;
    // Trimming and case folding let " NO " and "No" also mean not weathered.
    const QString word = QString::fromStdU16String(cell.text).trimmed().toCaseFolded();
    return word.isEmpty() || word == u"否" || word == u"no";
}

// Uses bijective base 26 with no zero digit. For index 26, n starts at 27: (26 % 26) gives 'A', n
// becomes 1, and (0 % 26) gives 'A', so the result is "AA". Index 0 gives "A" and index 25 gives
// "Z".
std::u16string columnLetters(std::size_t index) {
    std::u16string letters;
    for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), u'A' + (n - 1) % 26);
    return letters;
}

}  // namespace

bool Schedule::hasColumn(ColumnRole role) const {
    for (const ScheduleColumn& c : columns) {
        if (c.role == role) return true;
    }
    return false;
}

// Only number cells are re-rendered; every other kind shows the text it was read with, such as
// "TRUE" or an error value.
std::u16string cellText(const InputCell& cell) {
    return cell.kind == InputCell::Kind::Number ? numberText(cell.number) : cell.text;
}

// Both sides go through normalised, so a table entry and a header compare under the same blank,
// case and unit rules.
ColumnRole roleOfHeader(std::u16string_view header) {
    const QString name = normalised(header);
    for (const RoleName& r : kRoles) {
        if (name == normalised(r.chinese) || name == normalised(r.english)) return r.role;
    }
    return ColumnRole::Other;
}

Schedule readSchedule(const InputRows& rows, char16_t sep, std::size_t cellLimit) {
    Schedule schedule;
    std::size_t first = 0;
    while (first < rows.size() && isBlankRow(rows[first])) ++first;
    // No rows at all, or only blank ones, leave no header row to read.
    if (first == rows.size()) {
        schedule.error = u"桩位表是空的：第一行应为列名（桩号、桩径、嵌岩深度、岩石强度、折减系数、γcR）";
        return schedule;
    }
    // Every header cell becomes a column, even an empty one, whose role is then Other.
    for (const InputCell& cell : rows[first].cells) {
        std::u16string header = cellText(cell);
        const ColumnRole role = roleOfHeader(header);
        schedule.columns.push_back({std::move(header), role});
    }
    // Which column holds each input; two columns of one input leave it unclear which counts.
    std::array<int, 7> columnOf{};
    // The array is indexed by the ColumnRole value, with -1 meaning no column. Slot 0 (Other) is
    // never filled because Other columns are skipped.
    columnOf.fill(-1);
    for (std::size_t c = 0; c < schedule.columns.size(); ++c) {
        const ColumnRole role = schedule.columns[c].role;
        if (role == ColumnRole::Other) continue;
        int& slot = columnOf[static_cast<std::size_t>(role)];
        // For example, "d" in column A and "桩径(mm)" in column C give an error naming columns A and
        // C.
        if (slot >= 0) {
            schedule.error = u"列“" + schedule.columns[c].header + u"”重复（第 " +
                             columnLetters(static_cast<std::size_t>(slot)) + u" 列和第 " + columnLetters(c) + u" 列）";
            return schedule;
        }
        slot = static_cast<int>(c);
    }
    for (const RoleName& r : kRoles) {
        // Only the required roles are checked here; a missing optional column leaves its slot at
        // -1, and the row readers treat that as absent.
        if (r.required && columnOf[static_cast<std::size_t>(r.role)] < 0) {
            schedule.error = u"缺少必需的列“" + std::u16string(r.chinese) + u"”（或“" + r.english + u"”）";
            return schedule;
        }
    }

    // A value right of the last named column is carried too, under an empty header:
    // nothing a row holds is dropped.
    for (std::size_t i = first + 1; i < rows.size(); ++i) {
        while (schedule.columns.size() < rows[i].cells.size()) schedule.columns.push_back({});
    }
    // By this point width is the widest row in the sheet, so the resize below only ever pads.
    const std::size_t width = schedule.columns.size();
    // Short rows are padded to the widest: one far cell widens every row.
    if (width != 0 && (rows.size() - first) > cellLimit / width) {
        schedule.error = kScheduleTooLarge;
        return schedule;
    }
    for (std::size_t i = first + 1; i < rows.size(); ++i) {
        const InputRow& source = rows[i];
        if (isBlankRow(source)) continue;  // a blank line between groups of piles is no pile
        ScheduleRow row;
        row.rowNumber = source.number;
        row.cells = source.cells;
        // Padding lets every columnOf index be used on any row without a bounds check.
        row.cells.resize(width);
        // This pointer points into row.cells and stays valid only while row is neither resized nor
        // moved, which happens only at the push_back that ends each iteration.
        const auto cellOf = [&](ColumnRole role) -> const InputCell* {
            const int c = columnOf[static_cast<std::size_t>(role)];
            return c < 0 ? nullptr : &row.cells[static_cast<std::size_t>(c)];
        };
        const auto textOf = [&](ColumnRole role) {
            const InputCell* cell = cellOf(role);
            return cell ? cellText(*cell) : std::u16string();
        };
        const auto headerOf = [&](ColumnRole role) {
            const int c = columnOf[static_cast<std::size_t>(role)];
            return c < 0 ? std::u16string() : schedule.columns[static_cast<std::size_t>(c)].header;
        };

        row.inputs.d = textOf(ColumnRole::D);
        row.inputs.hr = textOf(ColumnRole::Hr);
        row.inputs.frk = textOf(ColumnRole::Frk);
        const InputCell* reduction = cellOf(ColumnRole::Reduction);
        // Without a reduction column, no pile is weathered, and inputs.reduction stays empty
        // whenever the pile is not weathered.
        row.inputs.weathered = reduction && !meansNotWeathered(*reduction);
        if (row.inputs.weathered) row.inputs.reduction = cellText(*reduction);
        const InputCell* gamma = cellOf(ColumnRole::Gamma);
        // Only an Empty cell falls back to the default; a text of blanks is passed on and judged
        // by the check.
        row.inputs.gammaCR =
            gamma && gamma->kind != InputCell::Kind::Empty ? cellText(*gamma) : std::u16string(kDefaultGamma);

        // The name is checked before the inputs. A row with an unusable name is kept with its
        // message, but readPileCase never runs for it, so its reading stays default.
        if (const InputCell* name = cellOf(ColumnRole::Pile)) {
            row.name = trimmedPileName(cellText(*name));
            const std::u16string_view nameFault =
                name->kind == InputCell::Kind::Bad ? std::u16string_view(kPileNameUnreadable) : pileNameFault(row.name);
            if (!nameFault.empty()) {
                row.failure = nameFault;
                row.failureColumn = headerOf(ColumnRole::Pile);
                schedule.rows.push_back(std::move(row));
                continue;
            }
        }
        row.reading = readPileCase(row.inputs, sep);
        if (!row.reading.ok()) {
            row.failure = row.reading.failure->message;
            // Each failing field is mapped to the header of the column it came from. headerOf
            // gives empty only for an optional column the schedule lacks.
            switch (row.reading.failure->field) {
                case PileField::d:
                    row.failureColumn = headerOf(ColumnRole::D);
                    break;
                case PileField::hr:
                case PileField::None:  // hr/d below 1: the depth is what is short
                    row.failureColumn = headerOf(ColumnRole::Hr);
                    break;
                case PileField::frk:
                    row.failureColumn = headerOf(ColumnRole::Frk);
                    break;
                case PileField::reduction:
                    row.failureColumn = headerOf(ColumnRole::Reduction);
                    break;
                case PileField::gammaCR:
                    row.failureColumn = headerOf(ColumnRole::Gamma);
                    break;
            }
        }
        schedule.rows.push_back(std::move(row));
    }
    return schedule;
}

Schedule readScheduleFile(const QString& path, char16_t sep) {
    Schedule failed;
    // The suffix is lowered, so ".XLSX" and ".Csv" are accepted as well.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx") {
        // Checking first gives a plain "file does not exist" message instead of the workbook
        // reader's generic one.
        if (!QFileInfo(path).isFile()) {
            failed.error = u"文件不存在";
            return failed;
        }
        const XlsxSheet sheet = readXlsxFile(path);
        if (!sheet.error.empty()) {
            failed.error = sheet.error;
            return failed;
        }
        return readSchedule(sheet.rows, sep);
    }
    if (suffix == u"csv") {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            failed.error = file.errorString().toStdU16String();
            return failed;
        }
        // The size is checked before readAll, so an oversized file is never loaded into memory.
        if (file.size() > kMaxCsvBytes) {
            failed.error = u"文件大于 256 MB";
            return failed;
        }
        const DecodedText decoded = decodeCsvBytes(file.readAll());
        // The device is checked after readAll, so a read that stopped partway is reported rather
        // than parsed as a shorter file.
        if (file.error() != QFileDevice::NoError) {
            failed.error = file.errorString().toStdU16String();
            return failed;
        }
        if (!decoded.ok) {
            failed.error = u"无法识别文件的编码（应为 UTF-8 或 GB18030/GBK）";
            return failed;
        }
        bool tooLarge = false;
        const InputRows rows = parseCsv(decoded.text, &tooLarge);
        if (tooLarge) {
            failed.error = kScheduleTooLarge;
            return failed;
        }
        Schedule schedule = readSchedule(rows, sep);
        // The detected encoding is set even when readSchedule returned an error.
        schedule.encoding = encodingName(decoded.encoding);
        return schedule;
    }
    failed.error = u"桩位表应为 .xlsx 或 .csv 文件";
    return failed;
}

}  // namespace pilecalc::schedule
