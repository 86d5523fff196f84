// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/XlsxReading.h"

#include <unzip.h>

#include <QFile>
#include <QXmlStreamReader>
#include <charconv>
#include <optional>

namespace pilecalc::schedule {
namespace {

// Excel's own limits: 16,384 columns (XFD) and 1,048,576 rows. A cell reference
// beyond them is a broken file, not a reason to allocate.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;
// An XML part larger than this is refused instead of being inflated into memory.
constexpr std::uint64_t kMaxPartBytes = 1024ull * 1024 * 1024;

const std::u16string kBroken = u"工作簿已损坏，无法读取";

class ZipArchive {
  public:
    explicit ZipArchive(const QString& path) : m_zip(unzOpen64(QFile::encodeName(path).constData())) {}
    ~ZipArchive() {
        if (m_zip) unzClose(m_zip);
    }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    bool isOpen() const { return m_zip != nullptr; }

    // The part's bytes, or nothing when the archive has no such part or it cannot be inflated.
    std::optional<QByteArray> part(const QString& name) {
        if (!m_zip || unzLocateFile(m_zip, name.toUtf8().constData(), 0) != UNZ_OK) return std::nullopt;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
        if (info.uncompressed_size > kMaxPartBytes) return std::nullopt;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) return std::nullopt;
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(info.uncompressed_size));
        char buffer[65536];
        int got = 0;
        while ((got = unzReadCurrentFile(m_zip, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, got);
            if (static_cast<std::uint64_t>(bytes.size()) > kMaxPartBytes) {
                got = -1;
                break;
            }
        }
        const bool crcOk = unzCloseCurrentFile(m_zip) == UNZ_OK;
        if (got < 0 || !crcOk) return std::nullopt;
        return bytes;
    }

  private:
    unzFile m_zip = nullptr;
};

// "B12" -> column 1 (0-based) and row 12; false when it is no cell reference.
bool parseReference(QStringView ref, int* column, int* row) {
    int c = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z') {
        c = c * 26 + (ref[i].unicode() - u'A' + 1);
        if (c > kMaxColumns) return false;
        ++i;
    }
    if (i == 0 || i == ref.size()) return false;
    int r = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < u'0' || ref[i] > u'9') return false;
        r = r * 10 + (ref[i].unicode() - u'0');
        if (r > kMaxRows) return false;
    }
    if (r == 0) return false;
    *column = c - 1;
    *row = r;
    return true;
}

std::optional<double> parseNumber(const QString& text) {
    const QByteArray bytes = text.trimmed().toLatin1();
    double value = 0.0;
    const char* end = bytes.constData() + bytes.size();
    const auto [ptr, ec] = std::from_chars(bytes.constData(), end, value);
    if (ec != std::errc() || ptr != end || bytes.isEmpty()) return std::nullopt;
    return value;
}

// The text of a string item: its own <t>, or the <t> of each rich-text run; the
// phonetic guide (<rPh>) is not part of the text.
QString stringItem(QXmlStreamReader& xml) {
    const QString element = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh") ++phonetic;
            if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh") --phonetic;
            if (xml.name() == element) break;
        }
    }
    return text;
}

// The first sheet's part: the first <sheet> of the workbook, through its relationship.
QString firstSheetPart(ZipArchive& zip) {
    const QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
    const auto workbook = zip.part(QStringLiteral("xl/workbook.xml"));
    const auto rels = zip.part(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !rels) return fallback;
    QString id;
    for (QXmlStreamReader xml(*workbook); !xml.atEnd() && id.isEmpty();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                if (a.name() == u"id") id = a.value().toString();  // r:id, whatever the prefix
            }
        }
    }
    if (id.isEmpty()) return fallback;
    for (QXmlStreamReader xml(*rels); !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship") continue;
        if (xml.attributes().value(QLatin1String("Id")) != id) continue;
        QString target = xml.attributes().value(QLatin1String("Target")).toString();
        if (target.startsWith(u'/')) return target.mid(1);
        while (target.startsWith(QLatin1String("./"))) target = target.mid(2);
        return QStringLiteral("xl/") + target;
    }
    return fallback;
}

}  // namespace

std::vector<std::u16string> readSharedStrings(const QByteArray& bytes) {
    std::vector<std::u16string> strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.push_back(stringItem(xml).toStdU16String());
    }
    return strings;
}

XlsxSheet readSheetXml(const QByteArray& bytes, const std::vector<std::u16string>& sharedStrings) {
    XlsxSheet sheet;
    QXmlStreamReader xml(bytes);
    int nextRow = 1;
    SheetRow* row = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"row") {
            int number = nextRow;
            bool ok = false;
            const int given = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            if (ok) number = given;
            // Rows come in ascending order; a file that goes back or past Excel's last row is broken.
            if (number < nextRow || number > kMaxRows) {
                sheet.error = kBroken;
                return sheet;
            }
            sheet.rows.push_back(SheetRow{number, {}});
            row = &sheet.rows.back();
            nextRow = number + 1;
            continue;
        }
        if (xml.name() != u"c" || !row) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        int column = static_cast<int>(row->cells.size());
        if (attributes.hasAttribute(QLatin1String("r"))) {
            int refRow = 0;
            if (!parseReference(attributes.value(QLatin1String("r")), &column, &refRow) || refRow != row->number ||
                column < static_cast<int>(row->cells.size())) {
                sheet.error = kBroken;
                return sheet;
            }
        }
        const QString type = attributes.value(QLatin1String("t")).toString();
        QString value;
        QString formula;
        QString inlineText;
        bool hasValue = false;
        bool hasFormula = false;
        bool hasInline = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"c") break;
            if (!xml.isStartElement()) continue;
            if (xml.name() == u"v") {
                value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                hasValue = true;
            } else if (xml.name() == u"f") {
                formula = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                hasFormula = true;
            } else if (xml.name() == u"is") {
                inlineText = stringItem(xml);
                hasInline = true;
            }
        }
        InputCell cell;
        using Kind = InputCell::Kind;
        if (type == u"inlineStr" && hasInline) {
            cell.kind = Kind::Text;
            cell.text = inlineText.toStdU16String();
        } else if (hasFormula && !hasValue) {
            cell.kind = Kind::Bad;
            cell.text = (QStringLiteral("=") + formula).toStdU16String();
        } else if (!hasValue) {
            cell.kind = Kind::Empty;  // a styled cell without content
        } else if (type == u"s") {
            bool ok = false;
            const qulonglong index = value.trimmed().toULongLong(&ok);
            if (!ok || index >= sharedStrings.size()) {
                sheet.error = kBroken;
                return sheet;
            }
            cell.kind = Kind::Text;
            cell.text = sharedStrings[index];
        } else if (type == u"str" || type == u"inlineStr") {
            cell.kind = Kind::Text;
            cell.text = value.toStdU16String();
        } else if (type == u"b") {
            cell.kind = Kind::Boolean;
            cell.text = value.trimmed() == u"1" ? u"TRUE" : u"FALSE";
        } else if (type == u"e") {
            cell.kind = Kind::Bad;
            cell.text = value.toStdU16String();
        } else {
            const auto number = parseNumber(value);
            if (!number) {
                sheet.error = kBroken;
                return sheet;
            }
            cell.kind = Kind::Number;
            cell.number = *number;
        }
        if (cell.kind == Kind::Text && cell.text.empty()) cell.kind = Kind::Empty;
        row->cells.resize(static_cast<std::size_t>(column));
        row->cells.push_back(std::move(cell));
    }
    if (xml.hasError()) {
        sheet.rows.clear();
        sheet.error = kBroken;
    }
    return sheet;
}

XlsxSheet readXlsxFile(const QString& path) {
    ZipArchive zip(path);
    if (!zip.isOpen()) return {{}, u"不是有效的 .xlsx 工作簿"};
    std::vector<std::u16string> strings;
    if (const auto shared = zip.part(QStringLiteral("xl/sharedStrings.xml"))) strings = readSharedStrings(*shared);
    const auto sheet = zip.part(firstSheetPart(zip));
    if (!sheet) return {{}, kBroken};
    return readSheetXml(*sheet, strings);
}

}  // namespace pilecalc::schedule
