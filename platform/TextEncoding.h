// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace pilecalc::platform {

// Character set of the user's locale. On Linux as the C library names it
// ("UTF-8", "GBK", "GB18030", "ANSI_X3.4-1968"), taken from LC_ALL / LC_CTYPE
// / LANG of the environment without touching the process's own locale; a
// locale that is named but not installed gives the character set of its name
// when the converter knows it, else the C library's default. On Windows the
// ANSI code page as "CP936", "CP1252", or "UTF-8" where that page is UTF-8.
QByteArray systemCodeset();

// The locale named by LC_ALL, LC_CTYPE or LANG (the first one set), and the
// character set part of such a name ("zh_CN.GBK@x" gives "GBK", none gives "").
QByteArray environmentLocaleName();
QByteArray codesetOfLocaleName(const QByteArray& localeName);

// Text in a character set of the system: Qt's converter for the set's name or, on
// Windows, the system's own conversion to its ANSI code page. The Chinese sets of
// Linux locales (GBK, GB2312, GB18030) give the C library's bytes, whichever
// converter Qt has.
class CodesetEncoder {
  public:
    // codeset as systemCodeset() names it; none, or a UTF-8 name, gives UTF-8.
    explicit CodesetEncoder(const QByteArray& codeset);

    bool isUtf8() const { return !m_converter; }
    // The system converts the set and it writes ASCII as itself (unlike UTF-16 or
    // EBCDIC, which would garble every figure).
    bool isUsable() const { return m_usable; }
    // The text in the set, one '?' for each character the set lacks and for a lone
    // UTF-16 surrogate (on Windows, for the ANSI code page, the code page's own default
    // character); returns false when anything had to be replaced. Not thread-safe.
    bool encode(const QString& text, QByteArray& out) const;
    QByteArray encode(const QString& text) const;

  private:
    struct Converter;
    std::shared_ptr<Converter> m_converter;  // null: UTF-8
    bool m_usable = true;
};

}  // namespace pilecalc::platform
