// SPDX-License-Identifier: GPL-3.0-or-later
// The UTF-8 bytes of report texts in the workbooks' XML and the schedules' CSV results:
// a file must stay valid UTF-8 whatever was typed, and XML's own characters escaped.
#include <gtest/gtest.h>

#include "documents/Utf8Text.h"

namespace pilecalc::documents {
namespace {

struct Utf8Case {
    const char* name;
    std::u16string text;
    bool xmlEscaped;
    std::string bytes;
};

class Utf8Bytes : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Bytes, areThoseOfTheText) {
    const Utf8Case& c = GetParam();
    std::string out = "x";  // appended, never replaced
    appendUtf8(out, c.text, c.xmlEscaped);
    EXPECT_EQ(out, "x" + c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Bytes,
    ::testing::Values(
        Utf8Case{"ascii_as_it_is", u"ZH-1 1.5d <&>\"", false, "ZH-1 1.5d <&>\""},
        Utf8Case{"xml_characters_escaped", u"a<b & c>\"d\"", true, "a&lt;b &amp; c&gt;&quot;d&quot;"},
        Utf8Case{"two_and_three_byte_forms", u"ζs 嵌岩桩", false, "\xCE\xB6s \xE5\xB5\x8C\xE5\xB2\xA9\xE6\xA1\xA9"},
        Utf8Case{"surrogate_pair_is_four_bytes", u"\U0001F600", false, "\xF0\x9F\x98\x80"},
        Utf8Case{"lone_high_surrogate_becomes_replacement", std::u16string(1, char16_t(0xD83D)) + u"a", false,
                 "\xEF\xBF\xBD"
                 "a"},
        Utf8Case{"lone_low_surrogate_becomes_replacement", std::u16string(1, char16_t(0xDE00)), true, "\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pilecalc::documents
