// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bytes of the result files as the desktop writes them: the calculation book
// and the summary table joined by CR LF with no break after the last line, the
// optimisation lists with every line ended by CR LF. UTF-8 (a UTF-8 locale) puts
// the byte-order mark before the book and the table only; GBK (a Chinese Windows,
// code page 936) has no mark and one '?' for each character the code page lacks.
#include <string>

#include "reports/LineSource.h"
#include "reports/ReportInputs.h"

namespace pilecalc::web {

enum class Encoding { Utf8, Gbk };

// The GBK bytes of one text ('?' for a character outside the code page).
std::string encodeGbk(std::u16string_view text);

std::string memoFileBytes(const Lines& lines, Encoding encoding);
std::string listFileBytes(const LineSource& lines, Encoding encoding);

}  // namespace pilecalc::web
