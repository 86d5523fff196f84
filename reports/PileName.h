// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A pile's own name (桩号), as a pile schedule gives it, stands where the book and
// the table write "ZH" and the number. It becomes part of a report line and of the
// table's first column, so it must be one line of printable text of sensible length.
#include <cstddef>
#include <string>
#include <string_view>

namespace pilecalc {

inline constexpr std::size_t kMaxPileNameLength = 32;  // UTF-16 units; the longest 桩号 seen is far shorter

inline constexpr std::u16string_view kPileNameHasControl = u"桩号不能含有换行、制表符或控制字符";
inline constexpr std::u16string_view kPileNameEmpty = u"桩号不能为空";
inline constexpr std::u16string_view kPileNameTooLong = u"桩号不能超过 32 个字符";

// The name without the blanks around it (ASCII and the ideographic U+3000): a cell's
// padding is not part of the name.
std::u16string trimmedPileName(std::u16string_view name);

// Why the name cannot stand in the reports; empty when it can (an empty name can: the
// pile is then numbered).
std::u16string_view pileNameFault(std::u16string_view name);

}  // namespace pilecalc
