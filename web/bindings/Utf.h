// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// UTF-8 (what crosses to the page) to and from UTF-16 (what the core holds).
#include <string>
#include <string_view>

namespace pilecalc::web {

// Malformed bytes and lone surrogates become U+FFFD.
std::u16string fromUtf8(std::string_view bytes);
std::string toUtf8(std::u16string_view text);

}  // namespace pilecalc::web
