// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The first worksheet of an Excel workbook (.xlsx): a zip archive of XML parts.
// The workbook part names the sheets in their order, its relationships say which
// part holds the first one, and texts are kept once in the shared strings part.
//
// Cells: a shared or inline string is a text, a number cell its number, a boolean
// TRUE/FALSE. A formula counts with the value Excel computed and saved beside it;
// a formula saved without that value (written by a program that does not compute,
// or "calculate before saving" switched off) and an error value (#DIV/0!, #N/A)
// have no usable value: such a cell is Bad and fails the check of its column.
#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "schedule/InputCells.h"

namespace pilecalc::schedule {

struct XlsxSheet {
    InputRows rows;
    std::u16string error;  // empty when read
};

XlsxSheet readXlsxFile(const QString& path);

// The parts on their own (the fuzz target feeds them directly).
std::vector<std::u16string> readSharedStrings(const QByteArray& xml);
// rows, or an error when the XML is broken.
// Refused with kScheduleTooLarge once the rows and cells pass cellLimit.
XlsxSheet readSheetXml(const QByteArray& xml, const std::vector<std::u16string>& sharedStrings,
                       std::size_t cellLimit = kMaxScheduleCells);

}  // namespace pilecalc::schedule
