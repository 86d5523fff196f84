// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ResultEncoding.h"

#include "platform/TextEncoding.h"

namespace pilecalc::documents {

namespace {

// Characters every report contains; a character set that cannot write them
// cannot hold the reports.
const char16_t kReportProbe[] = u"嵌岩桩计算书港口工程桩基规范计算时间：";

}  // namespace

ResultEncoder::ResultEncoder(QByteArray codeset, ResultFileKind kind) : m_kind(kind) {
    auto encoder = std::make_shared<const platform::CodesetEncoder>(codeset);
    if (encoder->isUtf8() || !encoder->isUsable()) return;  // unknown or unusable set: UTF-8
    QByteArray probe;
    if (!encoder->encode(QString::fromUtf16(kReportProbe), probe)) return;  // cannot hold Chinese: UTF-8
    m_encoder = std::move(encoder);
}

QByteArray ResultEncoder::prefix() const {
    if (writesUtf8() && m_kind == ResultFileKind::Memo) return QByteArray("\xEF\xBB\xBF");
    return {};
}

QByteArray ResultEncoder::encode(const QString& text) const {
    if (writesUtf8()) return text.toUtf8();
    return m_encoder->encode(text);
}

}  // namespace pilecalc::documents
