// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A schedule saved as a CSV file. Excel on a Chinese Windows saves "CSV (逗号分隔)"
// in the ANSI code page (GBK) and "CSV UTF-8" with a byte-order mark; other tools
// write UTF-8 without one. The bytes decide: a mark means UTF-8, a text that is valid
// UTF-8 is UTF-8, anything else is read as GB18030 (which contains GBK and GB2312).
#include <QByteArray>
#include <string>
#include <vector>

#include "schedule/InputCells.h"

namespace pilecalc::schedule {

enum class CsvEncoding { Utf8WithMark, Utf8, Gb18030 };

// "UTF-8 (带 BOM)", "UTF-8", "GB18030/GBK": how the diagnostics name it.
std::u16string encodingName(CsvEncoding encoding);

struct DecodedText {
    std::u16string text;
    CsvEncoding encoding = CsvEncoding::Utf8;
    bool ok = true;  // false: the bytes are neither UTF-8 nor GB18030
};

DecodedText decodeCsvBytes(const QByteArray& bytes);

// Records separated by CR LF, LF or CR, fields by commas, a field in double quotes
// may hold commas, line breaks and doubled quotes. Every field is a text cell (an
// empty field an empty cell); a record that holds nothing is kept as a blank row so
// the row numbers stay those of the file. Reading stops once the rows and cells pass
// cellLimit; tooLarge then says so.
InputRows parseCsv(std::u16string_view text, bool* tooLarge = nullptr, std::size_t cellLimit = kMaxScheduleCells);

// One record (no line end) that parseCsv reads back as these fields: a field holding a
// comma, a quote or a line break is quoted, its quotes doubled.
std::u16string csvRecord(const std::vector<std::u16string>& fields);

}  // namespace pilecalc::schedule
