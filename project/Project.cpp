// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/Project.h"

namespace pilecalc::project {

// Screen inputs are compared through sameInputs and not a member operator. Every other member of
// Project takes part, so a change in any saved field makes two projects unequal.
bool operator==(const Project& a, const Project& b) {
    return a.piles == b.piles && a.reportsTime == b.reportsTime && sameInputs(a.screenInputs, b.screenInputs) &&
           a.screenMode == b.screenMode && a.ranges == b.ranges && a.listColumnsExpanded == b.listColumnsExpanded &&
           a.fontSize == b.fontSize && a.info == b.info && a.decimalSeparator == b.decimalSeparator;
}

// Each ASCII digit of std::to_string is widened to char16_t. For example, pileName(12) gives
// u"ZH12", and a negative number keeps its '-'.
std::u16string pileName(int number) {
    std::u16string name = u"ZH";
    for (const char c : std::to_string(number)) name.push_back(static_cast<char16_t>(c));
    return name;
}

}  // namespace pilecalc::project
