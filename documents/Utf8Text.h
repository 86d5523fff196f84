// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Report texts (UTF-16) as the UTF-8 bytes of the files that hold them: the workbooks'
// XML and the schedules' CSV results.
#include <string>
#include <string_view>

namespace pilecalc::documents {

// Appends text as UTF-8. A lone surrogate has no UTF-8 form and becomes U+FFFD, so the
// file stays valid UTF-8 whatever was typed. With xmlEscaped, & < > and " are written as
// the XML entities.
void appendUtf8(std::string& out, std::u16string_view text, bool xmlEscaped = false);

}  // namespace pilecalc::documents
