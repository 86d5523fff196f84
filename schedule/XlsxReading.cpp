// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/XlsxReading.h"

#include <unzip.h>

#include <QFile>
#include <charconv>
#include <cmath>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

namespace pilecalc::schedule {
namespace {

// Excel's own limits: 16,384 columns (XFD) and 1,048,576 rows. A cell reference
// beyond them is a broken file, not a reason to allocate.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;
// An XML part larger than this is refused instead of being inflated into memory.
constexpr std::uint64_t kMaxPartBytes = 256ull * 1024 * 1024;

const std::u16string kBroken = u"工作簿已损坏，无法读取";

// A broken sheet gives no rows at all: half a schedule must not pass for the whole.
XlsxSheet brokenSheet() { return {{}, kBroken}; }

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
bool parseReference(std::string_view ref, int* column, int* row) {
    int c = 0;
    std::size_t i = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
        c = c * 26 + (ref[i] - 'A' + 1);
        if (c > kMaxColumns) return false;
        ++i;
    }
    if (i == 0 || i == ref.size()) return false;
    int r = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < '0' || ref[i] > '9') return false;
        r = r * 10 + (ref[i] - '0');
        if (r > kMaxRows) return false;
    }
    if (r == 0) return false;
    *column = c - 1;
    *row = r;
    return true;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Excel writes no infinity or NaN; such a text is a broken file, not a number.
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<unsigned long long> parseIndex(std::string_view text) {
    text = trimmed(text);
    unsigned long long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::u16string utf16(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
}

// An element's name without its namespace prefix: "x:row" and "row" are the same element.
std::string_view localName(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
std::string_view localName(const pugi::xml_attribute& attribute) {
    const std::string_view name = attribute.name();
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_attribute attributeNamed(const pugi::xml_node& node, std::string_view name) {
    for (const pugi::xml_attribute a : node.attributes()) {
        if (localName(a) == name) return a;
    }
    return {};
}

pugi::xml_node childNamed(const pugi::xml_node& node, std::string_view name) {
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && localName(child) == name) return child;
    }
    return {};
}

// The text of an element: its character data, CDATA included.
std::string elementText(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

// The text of a string item: its own <t>, or the <t> of each rich-text run; the
// phonetic guide (<rPh>) is not part of the text.
std::string stringItem(const pugi::xml_node& item) {
    std::string text;
    for (const pugi::xml_node child : item.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = localName(child);
        if (name == "t") {
            text += elementText(child);
        } else if (name == "r") {
            if (const pugi::xml_node t = childNamed(child, "t")) text += elementText(t);
        }
    }
    return text;
}

// Whitespace-only text is kept where it is an element's only content (a cell of one blank).
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

bool parse(pugi::xml_document& document, const QByteArray& bytes) {
    return document.load_buffer(bytes.constData(), static_cast<std::size_t>(bytes.size()), kParseOptions);
}

// The first sheet's part: the first <sheet> of the workbook, through its relationship.
QString firstSheetPart(ZipArchive& zip) {
    const QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
    const auto workbook = zip.part(QStringLiteral("xl/workbook.xml"));
    const auto rels = zip.part(QStringLiteral("xl/_rels/workbook.xml.rels"));
    pugi::xml_document book;
    pugi::xml_document relations;
    if (!workbook || !rels || !parse(book, *workbook) || !parse(relations, *rels)) return fallback;
    const pugi::xml_node sheets = childNamed(childNamed(book, "workbook"), "sheets");
    const pugi::xml_node first = childNamed(sheets, "sheet");
    const std::string_view id = attributeNamed(first, "id").value();  // r:id, whatever the prefix
    if (id.empty()) return fallback;
    for (const pugi::xml_node r : childNamed(relations, "Relationships").children()) {
        if (localName(r) != "Relationship" || attributeNamed(r, "Id").value() != id) continue;
        QString target = QString::fromUtf8(attributeNamed(r, "Target").value());
        if (target.startsWith(u'/')) return target.mid(1);
        while (target.startsWith(QLatin1String("./"))) target = target.mid(2);
        return QStringLiteral("xl/") + target;
    }
    return fallback;
}

}  // namespace

std::vector<std::u16string> readSharedStrings(const QByteArray& bytes) {
    std::vector<std::u16string> strings;
    pugi::xml_document document;
    if (!parse(document, bytes)) return strings;
    for (const pugi::xml_node item : childNamed(document, "sst").children()) {
        if (item.type() == pugi::node_element && localName(item) == "si") strings.push_back(utf16(stringItem(item)));
    }
    return strings;
}

XlsxSheet readSheetXml(const QByteArray& bytes, const std::vector<std::u16string>& sharedStrings,
                       std::size_t cellLimit) {
    XlsxSheet sheet;
    pugi::xml_document document;
    if (!parse(document, bytes)) return brokenSheet();
    const pugi::xml_node data = childNamed(childNamed(document, "worksheet"), "sheetData");
    int nextRow = 1;
    std::size_t used = 0;  // rows and cells so far, the empty ones left of a value included
    for (const pugi::xml_node rowNode : data.children()) {
        if (rowNode.type() != pugi::node_element || localName(rowNode) != "row") continue;
        int number = nextRow;
        if (const pugi::xml_attribute r = attributeNamed(rowNode, "r")) {
            const auto given = parseIndex(r.value());
            if (!given || *given > static_cast<unsigned long long>(kMaxRows)) return brokenSheet();
            number = static_cast<int>(*given);
        }
        // Rows come in ascending order; a file that goes back or past Excel's last row is broken.
        if (number < nextRow || number > kMaxRows) return brokenSheet();
        if (++used > cellLimit) return XlsxSheet{{}, kScheduleTooLarge};
        InputRow& row = sheet.rows.emplace_back(InputRow{number, {}});
        nextRow = number + 1;
        for (const pugi::xml_node c : rowNode.children()) {
            if (c.type() != pugi::node_element || localName(c) != "c") continue;
            int column = static_cast<int>(row.cells.size());
            if (const pugi::xml_attribute ref = attributeNamed(c, "r")) {
                int refRow = 0;
                if (!parseReference(ref.value(), &column, &refRow) || refRow != row.number ||
                    column < static_cast<int>(row.cells.size()))
                    return brokenSheet();
            }
            if (static_cast<int>(row.cells.size()) >= kMaxColumns) return brokenSheet();
            const std::string_view type = attributeNamed(c, "t").value();
            const pugi::xml_node v = childNamed(c, "v");
            const pugi::xml_node f = childNamed(c, "f");
            const pugi::xml_node is = childNamed(c, "is");
            const std::string value = v ? elementText(v) : std::string();
            InputCell cell;
            using Kind = InputCell::Kind;
            if (type == "inlineStr" && is) {
                cell.kind = Kind::Text;
                cell.text = utf16(stringItem(is));
            } else if (f && !v) {
                cell.kind = Kind::Bad;
                cell.text = u"=" + utf16(elementText(f));
            } else if (!v) {
                cell.kind = Kind::Empty;  // a styled cell without content
            } else if (type == "s") {
                const auto index = parseIndex(value);
                if (!index || *index >= sharedStrings.size()) return brokenSheet();
                cell.kind = Kind::Text;
                cell.text = sharedStrings[*index];
            } else if (!type.empty() && type != "n" && type != "b" && type != "e") {
                // "str" (a formula's text), an inline string saved as <v>, an ISO date ("d"):
                // the text as saved.
                cell.kind = Kind::Text;
                cell.text = utf16(value);
            } else if (type == "b") {
                cell.kind = Kind::Boolean;
                cell.text = trimmed(value) == "1" ? u"TRUE" : u"FALSE";
            } else if (type == "e") {
                cell.kind = Kind::Bad;
                cell.text = utf16(value);
            } else {
                const auto number = parseNumber(value);
                if (!number) return brokenSheet();
                cell.kind = Kind::Number;
                cell.number = *number;
            }
            if (cell.kind == Kind::Text && cell.text.empty()) cell.kind = Kind::Empty;
            used += static_cast<std::size_t>(column) + 1 - row.cells.size();
            if (used > cellLimit) return XlsxSheet{{}, kScheduleTooLarge};
            row.cells.resize(static_cast<std::size_t>(column));
            row.cells.push_back(std::move(cell));
        }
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
