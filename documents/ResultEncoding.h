// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What bytes the result files are made of: the report texts in the user's character set
// where it can hold them, else UTF-8, and the byte-order mark where Windows editors need
// it. The character sets themselves are the system's (platform::CodesetEncoder).
#include <QByteArray>
#include <QString>
#include <memory>

namespace pilecalc::platform {
class CodesetEncoder;
}

namespace pilecalc::documents {

// Memo files (calculation book, summary table) carry a UTF-8 byte-order mark
// when written as UTF-8, so Windows editors open them right; the optimisation
// lists never do.
enum class ResultFileKind { Memo, OptimisationTable };

// Turns report text into the bytes of a result file. A locale whose
// character set holds the report's Chinese (GBK, GB18030, GB2312) gets its
// own bytes, with '?' for a character it lacks, as Chinese Windows tools
// expect. Every other locale (UTF-8, or C/POSIX/Latin sets that cannot hold
// Chinese at all) gets UTF-8: falling back to question marks there would
// lose the whole text.
class ResultEncoder {
  public:
    explicit ResultEncoder(QByteArray codeset, ResultFileKind kind);

    // Bytes at the start of the file: the UTF-8 mark for a UTF-8 memo, else none.
    QByteArray prefix() const;
    // One piece of text, no mark; not thread-safe (shares one converter).
    // Where the character set lacks a character the text holds (or holds a
    // lone UTF-16 surrogate), one '?' stands for it; on Windows, for the
    // system's ANSI code page, the code page's own default character.
    QByteArray encode(const QString& text) const;
    // True when the text goes out as UTF-8 rather than the locale's own set.
    bool writesUtf8() const { return !m_encoder; }

  private:
    ResultFileKind m_kind;
    std::shared_ptr<const platform::CodesetEncoder> m_encoder;  // null: UTF-8
};

}  // namespace pilecalc::documents
