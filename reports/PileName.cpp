// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PileName.h"

#include "engine/NumberReading.h"

namespace pilecalc {

namespace {
// Only the ASCII space and the ideographic space U+3000 count as blanks; tabs and other whitespace
// are not trimmed.
bool isBlank(char16_t c) { return c == u' ' || c == u'\u3000'; }
}  // namespace

std::u16string trimmedPileName(std::u16string_view name) {
    std::size_t first = 0;
    std::size_t end = name.size();
    while (first < end && isBlank(name[first])) ++first;
    while (end > first && isBlank(name[end - 1])) --end;
    return std::u16string(name.substr(first, end - first));
}

// Length counts UTF-16 units, so a character outside the BMP counts as two. An empty name returns
// no fault.
std::u16string_view pileNameFault(std::u16string_view name) {
    if (containsControlCharacter(name)) return kPileNameHasControl;
    if (name.size() > kMaxPileNameLength) return kPileNameTooLong;
    return {};
}

}  // namespace pilecalc
