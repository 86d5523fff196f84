// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/CsvReading.h"

#include <QStringDecoder>

namespace pilecalc::schedule {

bool isBlankRow(const InputRow& row) {
    // A row with no cells at all counts as blank as well.
    for (const InputCell& cell : row.cells) {
        if (cell.kind != InputCell::Kind::Empty) return false;
    }
    return true;
}

std::u16string encodingName(CsvEncoding encoding) {
    switch (encoding) {
        case CsvEncoding::Utf8WithMark:
            return u"UTF-8 (带 BOM)";
        case CsvEncoding::Utf8:
            return u"UTF-8";
        case CsvEncoding::Gb18030:
            return u"GB18030/GBK";
    }
    // This is reached only for a value outside the three enumerators, and gives an empty name.
    return {};
}

namespace {

std::u16string decodeWith(QStringDecoder& decoder, QByteArrayView bytes, bool* ok) {
    const QString text = decoder.decode(bytes);
    *ok = !decoder.hasError();
    return text.toStdU16String();
}

}  // namespace

DecodedText decodeCsvBytes(const QByteArray& bytes) {
    DecodedText out;
    // With the byte-order mark, the rest is read as UTF-8 and ok tells whether it was valid. No
    // other encoding is tried.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out.encoding = CsvEncoding::Utf8WithMark;
        out.text = decodeWith(utf8, QByteArrayView(bytes).sliced(3), &out.ok);
        return out;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Without a mark, valid UTF-8 is kept and the encoding keeps its Utf8 default. Plain ASCII is
    // valid UTF-8, so it is reported as UTF-8.
    bool valid = false;
    out.text = decodeWith(utf8, bytes, &valid);
    if (valid) return out;
    QStringDecoder gb("GB18030", QStringDecoder::Flag::Stateless);
    out.encoding = CsvEncoding::Gb18030;
    // If no GB18030 codec is available, the text comes back empty and ok is false.
    out.text = gb.isValid() ? decodeWith(gb, bytes, &out.ok) : std::u16string();
    if (!gb.isValid()) out.ok = false;
    return out;
}

InputRows parseCsv(std::u16string_view text, bool* tooLarge, std::size_t cellLimit) {
    InputRows rows;
    // used counts every field and every record, which is what cellLimit is measured against.
    std::size_t used = 0;  // rows and cells so far
    InputRow row;
    std::u16string field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote (an empty "" is still a text)
    int record = 1;
    const auto endField = [&] {
        InputCell cell;
        // A field gives a Text cell only when it holds characters. An empty field, quoted or not,
        // gives an Empty cell.
        if (!field.empty() || wasQuoted) {
            cell.kind = field.empty() ? InputCell::Kind::Empty : InputCell::Kind::Text;
            cell.text = std::move(field);
        }
        row.cells.push_back(std::move(cell));
        ++used;
        field.clear();
        wasQuoted = false;
    };
    const auto endRecord = [&] {
        endField();
        while (!row.cells.empty() && row.cells.back().kind == InputCell::Kind::Empty) row.cells.pop_back();
        // Numbers count records, so a line break inside a quoted field does not advance them.
        row.number = record++;
        rows.push_back(std::move(row));
        row = InputRow{};
        ++used;
    };
    const auto full = [&] {
        // This is checked after each field and each record end. Once used exceeds the limit,
        // parsing stops and returns the rows completed so far.
        if (used <= cellLimit) return false;
        if (tooLarge) *tooLarge = true;
        return true;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, a doubled quote is one literal quote and a single quote closes
                // the field. Anything after the closing quote, up to the next comma, is appended
                // as plain characters.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field.push_back(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.push_back(c);
            }
            continue;
        }
        switch (c) {
            case u'"':
                // A quote opens a quoted field only at its start; elsewhere it is a character.
                if (field.empty() && !wasQuoted) {
                    quoted = true;
                    wasQuoted = true;
                } else {
                    field.push_back(c);
                }
                break;
            case u',':
                endField();
                if (full()) return rows;
                break;
            case u'\r':
                // CR LF ends one record rather than two, and a lone CR also ends a record.
                if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
                endRecord();
                if (full()) return rows;
                break;
            case u'\n':
                endRecord();
                if (full()) return rows;
                break;
            default:
                field.push_back(c);
        }
    }
    // A last record without a line end; a file that ends with its line end has no further record.
    if (!field.empty() || wasQuoted || !row.cells.empty()) endRecord();
    return rows;
}

std::u16string csvRecord(const std::vector<std::u16string>& fields) {
    std::u16string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += u',';
        const std::u16string& f = fields[i];
        // Fields without a comma, quote, CR or LF are written bare. Otherwise the field is quoted
        // and its quotes doubled, so a"b becomes "a""b".
        if (f.find_first_of(u",\"\r\n") == std::u16string::npos) {
            out += f;
            continue;
        }
        out += u'"';
        for (const char16_t c : f) {
            if (c == u'"') out += u'"';
            out += c;
        }
        out += u'"';
    }
    return out;
}

}  // namespace pilecalc::schedule
