// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook is an Office Open XML package written straight from the rows: a zip of a
// few small XML parts and one part per sheet. A sheet's rows are laid out as XML and
// deflated in blocks by two threads while this one writes the finished blocks in order,
// so a list of millions of rows never sits in memory, neither as cells nor as XML.
//
// A block is compressed on its own and ends on a byte boundary (a sync flush), so the
// blocks of a sheet join into one deflate stream and their checksums combine. The
// sheet's head (its size and column widths, known only once every row is written)
// goes into the stream as stored, uncompressed bytes of a fixed length, padded with
// blanks between elements, and is written in place when the sheet ends.
#include "documents/XlsxWorkbook.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "documents/Utf8Text.h"
#include "platform/NativePath.h"
#include "platform/os/FileReplacement.h"
#include "reports/TextColumns.h"

namespace pilecalc::documents {

using platform::systemErrorText;
namespace os = platform::os;
namespace {

// Rows laid out and deflated as one block, and blocks finished ahead of the writer.
constexpr std::size_t kBlockRows = 2048;
constexpr std::size_t kRingBlocks = 8;
// zlib's fastest level: the sheet XML repeats itself so much that the higher levels
// gain a few per cent of file size for several times the time.
constexpr int kDeflateLevel = 1;
// Stored deflate blocks hold at most this many bytes.
constexpr std::size_t kStoredBlockBytes = 65535;
// Excel's column width: pixels of the text (7 a digit) and 5 of padding, in 1/256 digits.
constexpr int kDigitPixels = 7;
constexpr int kColumnPadding = 5;

// ---- texts of the XML ----

std::string escapedUtf8(std::u16string_view text) {
    std::string out;
    appendUtf8(out, text, true);
    return out;
}

void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '"') {
            out += "&quot;";
        } else {
            out += c;
        }
    }
}

void appendInteger(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The shortest text that reads back as exactly this double.
void appendDouble(std::string& out, double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// "A", "B", .. "Z", "AA", .. for column 0, 1, ..
std::string columnName(std::size_t column) {
    std::string name;
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

// A text cell as an inline string; blanks at either end kept.
void appendTextCell(std::string& out, std::string_view reference, std::u16string_view text, const char* style) {
    out += "<c r=\"";
    out += reference;
    out += '"';
    out += style;
    out += " t=\"inlineStr\"><is><t";
    if (!text.empty() && (text.front() == u' ' || text.back() == u' ')) out += " xml:space=\"preserve\"";
    out += '>';
    appendUtf8(out, text, true);
    out += "</t></is></c>";
}

std::u16string sheetName(const SheetTable& table, std::size_t index) {
    std::u16string name = table.name.empty() ? std::u16string(u"Sheet") : table.name;
    for (char16_t& c : name)
        if (c == u'[' || c == u']' || c == u':' || c == u'*' || c == u'?' || c == u'/' || c == u'\\') c = u'_';
    if (name.size() > 24) name.resize(24);
    if (index > 0) {
        const std::string n = std::to_string(index + 1);
        name += u" (" + std::u16string(n.begin(), n.end()) + u")";
    }
    return name;
}

// Excel's width of a column of `characters` text columns, as spreadsheet programs
// round it: whole pixels, then 1/256 of a digit's width.
double columnWidth(int characters) {
    const double width = std::min(characters, 250) + 2.0;
    const int pixels = static_cast<int>(width * kDigitPixels + 0.5) + kColumnPadding;
    return static_cast<int>(pixels * 256.0 / kDigitPixels) / 256.0;
}

// ---- number formats ----

// Cell formats by number format, shared by the threads that lay out rows: the format's
// index in the style sheet's cell formats (0 is the default, 1 the bold header).
class NumberFormats {
  public:
    int styleOf(const std::string& format) {
        const std::lock_guard lock(m_mutex);
        const auto it = std::find(m_formats.begin(), m_formats.end(), format);
        if (it != m_formats.end()) return static_cast<int>(it - m_formats.begin()) + 2;
        m_formats.push_back(format);
        return static_cast<int>(m_formats.size()) + 1;
    }
    std::vector<std::string> formats() {
        const std::lock_guard lock(m_mutex);
        return m_formats;
    }

  private:
    std::mutex m_mutex;
    std::vector<std::string> m_formats;
};

std::string stylesXml(const std::vector<std::string>& formats) {
    // Excel's own codes for "0" and "0.00"; the others are defined from 164 on.
    const auto idOf = [](const std::string& format, std::size_t k) -> int {
        if (format == "0") return 1;
        if (format == "0.00") return 2;
        return 164 + static_cast<int>(k);
    };
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    std::string custom;
    std::size_t customCount = 0;
    for (std::size_t k = 0; k < formats.size(); ++k) {
        const int id = idOf(formats[k], k);
        if (id < 164) continue;
        custom += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"";
        appendEscaped(custom, formats[k]);
        custom += "\"/>";
        ++customCount;
    }
    if (customCount > 0) xml += "<numFmts count=\"" + std::to_string(customCount) + "\">" + custom + "</numFmts>";
    xml +=
        "<fonts count=\"2\"><font><sz val=\"11\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/><family val=\"2\"/>"
        "</font><font><b/><sz val=\"11\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
        "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
        "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/><bottom/>"
        "<diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\"/></cellStyleXfs>";
    xml += "<cellXfs count=\"" + std::to_string(formats.size() + 2) +
           "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"0\" "
           "fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>";
    for (std::size_t k = 0; k < formats.size(); ++k) {
        xml += "<xf numFmtId=\"" + std::to_string(idOf(formats[k], k)) +
               "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    }
    xml +=
        "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>";
    return xml;
}

// ---- the zip package ----

void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Stored deflate blocks holding bytes; the last one final when asked.
std::string storedBlocks(std::string_view bytes, bool final) {
    std::string out;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(kStoredBlockBytes, bytes.size() - at);
        const bool last = at + n == bytes.size();
        out += static_cast<char>(final && last ? 1 : 0);
        put16(out, static_cast<unsigned>(n));
        put16(out, static_cast<unsigned>(~n & 0xFFFF));
        out.append(bytes.substr(at, n));
        at += n;
    } while (at < bytes.size());
    return out;
}

bool seekTo(std::FILE* file, std::uint64_t to) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<__int64>(to), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(to), SEEK_SET) == 0;
#endif
}

// A zip file written front to back; a sheet's entry is opened, filled with deflated
// blocks and closed, its head and sizes then written in place. No size may pass 4 GiB
// (a sheet of Excel's million rows is well below).
class ZipWriter {
  public:
    explicit ZipWriter(std::FILE* file) : m_file(file) {}

    bool ok() const { return m_ok; }

    // A small part, stored as it is.
    void addStored(const std::string& name, std::string_view data) {
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        Entry entry{name, offset(), crc, data.size(), data.size(), 0};
        write(localHeader(entry));
        write(data);
        m_entries.push_back(entry);
    }

    // A deflated part whose first headLength bytes are written last (finishDeflated).
    void beginDeflated(const std::string& name, std::size_t headLength) {
        m_open = Entry{name, offset(), 0, 0, 0, 8};
        write(localHeader(m_open));
        m_headAt = offset();
        m_headLength = headLength;
        const std::string reserved = storedBlocks(std::string(headLength, ' '), false);
        write(reserved);
        m_open.compressed = reserved.size();
        m_open.size = headLength;
        m_restCrc = 0;
        m_restSize = 0;
    }
    // A block of the part: raw deflate data ending on a byte boundary, not final.
    void addDeflated(std::string_view deflated, std::uint32_t crc, std::size_t size) {
        write(deflated);
        m_open.compressed += deflated.size();
        m_restCrc = static_cast<std::uint32_t>(crc32_combine(m_restCrc, crc, static_cast<z_off_t>(size)));
        m_restSize += size;
    }
    // Ends the part with tail (stored) and writes its head (headLength bytes) in place.
    void finishDeflated(std::string_view head, std::string_view tail) {
        if (head.size() != m_headLength) m_ok = false;
        const std::string last = storedBlocks(tail, true);
        write(last);
        m_open.compressed += last.size();
        const std::uint32_t tailCrc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(tail.data()), static_cast<uInt>(tail.size())));
        m_restCrc = static_cast<std::uint32_t>(crc32_combine(m_restCrc, tailCrc, static_cast<z_off_t>(tail.size())));
        m_restSize += tail.size();
        const std::uint32_t headCrc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(head.data()), static_cast<uInt>(head.size())));
        m_open.crc = static_cast<std::uint32_t>(crc32_combine(headCrc, m_restCrc, static_cast<z_off_t>(m_restSize)));
        m_open.size += m_restSize;
        const std::uint64_t end = offset();
        seek(m_open.offset);
        write(localHeader(m_open));
        seek(m_headAt);
        write(storedBlocks(head, false));
        seek(end);
        m_entries.push_back(m_open);
    }

    // The central directory; the file is complete once it is flushed.
    void finish() {
        const std::uint64_t start = offset();
        for (const Entry& e : m_entries) {
            std::string record;
            put32(record, 0x02014b50);
            put16(record, 20);  // made by: version 2.0
            put16(record, 20);  // needed
            put16(record, 0);   // flags
            put16(record, e.method);
            put16(record, 0);       // time
            put16(record, 0x0021);  // date: 1 January 1980
            put32(record, e.crc);
            put32(record, narrow(e.compressed));
            put32(record, narrow(e.size));
            put16(record, static_cast<unsigned>(e.name.size()));
            put16(record, 0);  // extra
            put16(record, 0);  // comment
            put16(record, 0);  // disk
            put16(record, 0);  // internal attributes
            put32(record, 0);  // external attributes
            put32(record, narrow(e.offset));
            record += e.name;
            write(record);
        }
        const std::uint64_t size = offset() - start;
        std::string end;
        put32(end, 0x06054b50);
        put16(end, 0);
        put16(end, 0);
        put16(end, static_cast<unsigned>(m_entries.size()));
        put16(end, static_cast<unsigned>(m_entries.size()));
        put32(end, narrow(size));
        put32(end, narrow(start));
        put16(end, 0);
        write(end);
        if (std::fflush(m_file) != 0) m_ok = false;
    }

  private:
    struct Entry {
        std::string name;
        std::uint64_t offset = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressed = 0;
        std::uint64_t size = 0;
        unsigned method = 0;  // 0 stored, 8 deflated
    };

    std::uint32_t narrow(std::uint64_t value) {
        if (value > 0xFFFFFFFFu) m_ok = false;
        return static_cast<std::uint32_t>(value);
    }
    std::string localHeader(const Entry& e) {
        std::string header;
        put32(header, 0x04034b50);
        put16(header, 20);
        put16(header, 0);
        put16(header, e.method);
        put16(header, 0);
        put16(header, 0x0021);
        put32(header, e.crc);
        put32(header, narrow(e.compressed));
        put32(header, narrow(e.size));
        put16(header, static_cast<unsigned>(e.name.size()));
        put16(header, 0);
        header += e.name;
        return header;
    }
    void write(std::string_view bytes) {
        if (m_ok && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) m_ok = false;
        m_offset += bytes.size();
    }
    std::uint64_t offset() const { return m_offset; }
    void seek(std::uint64_t to) {
        if (m_ok && !seekTo(m_file, to)) m_ok = false;
        m_offset = to;
    }

    std::FILE* m_file;
    bool m_ok = true;
    std::uint64_t m_offset = 0;
    std::vector<Entry> m_entries;
    Entry m_open;
    std::uint64_t m_headAt = 0;
    std::size_t m_headLength = 0;
    std::uint32_t m_restCrc = 0;
    std::uint64_t m_restSize = 0;
};

// ---- the rows of a sheet ----

// What a block of rows gives the writer.
struct Block {
    std::string deflated;
    std::uint32_t crc = 0;
    std::size_t size = 0;        // bytes of XML before deflating
    std::vector<int> widths;     // display columns of the widest text per column
    std::size_t lastColumn = 0;  // 1-based, 0 for none
    std::size_t lastRow = 0;     // 1-based sheet row of the last cell, 0 for none
    bool ready = false;
    std::exception_ptr error;
};

// One thread's layout of rows as XML and its deflate stream.
class RowWriter {
  public:
    RowWriter(const SheetTable& table, NumberFormats& formats)
        : m_row(table.rowMaker ? table.rowMaker() : table.row), m_formats(formats) {
        m_stream.zalloc = Z_NULL;
        m_stream.zfree = Z_NULL;
        m_stream.opaque = Z_NULL;
        m_ready = deflateInit2(&m_stream, kDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~RowWriter() {
        if (m_ready) deflateEnd(&m_stream);
    }
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // Rows [first, last) of the table as sheet rows from sheetRow (1-based) on.
    void write(std::size_t first, std::size_t last, std::size_t sheetRow, std::size_t columns, Block& block) {
        if (!m_ready) throw std::runtime_error("deflate");
        m_xml.clear();
        block.widths.assign(columns, 0);
        block.lastColumn = 0;
        block.lastRow = 0;
        for (std::size_t i = first; i < last; ++i, ++sheetRow) {
            m_row(i, m_cells);
            const std::size_t rowStart = m_xml.size();
            m_number.clear();
            appendInteger(m_number, sheetRow);
            m_xml += "<row r=\"";
            m_xml += m_number;
            m_xml += "\">";
            bool any = false;
            for (std::size_t c = 0; c < m_cells.size(); ++c) {
                const SheetCell& cell = m_cells[c];
                if (c < columns) block.widths[c] = std::max(block.widths[c], DisplayWidth(cell.text));
                if (cell.kind == SheetCell::Kind::Empty) continue;
                any = true;
                block.lastColumn = std::max(block.lastColumn, c + 1);
                m_reference.assign(column(c));
                m_reference += m_number;
                if (cell.kind == SheetCell::Kind::Number) {
                    m_xml += "<c r=\"";
                    m_xml += m_reference;
                    m_xml += "\" s=\"";
                    appendInteger(m_xml, static_cast<std::uint64_t>(styleOf(cell.format)));
                    m_xml += "\"><v>";
                    appendDouble(m_xml, cell.value);
                    m_xml += "</v></c>";
                } else {
                    appendTextCell(m_xml, m_reference, cell.text, "");
                }
            }
            if (any) {
                m_xml += "</row>";
                block.lastRow = sheetRow;
            } else {
                m_xml.resize(rowStart);
            }
        }
        block.size = m_xml.size();
        block.crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(m_xml.data()), static_cast<uInt>(m_xml.size())));
        deflateBlock(block.deflated);
    }

  private:
    const std::string& column(std::size_t c) {
        while (m_columns.size() <= c) m_columns.push_back(columnName(m_columns.size()));
        return m_columns[c];
    }
    int styleOf(const std::string& format) {
        for (const auto& [known, style] : m_styles)
            if (known == format) return style;
        const int style = m_formats.styleOf(format);
        m_styles.emplace_back(format, style);
        return style;
    }
    // m_xml deflated on its own, ending on a byte boundary.
    void deflateBlock(std::string& out) {
        deflateReset(&m_stream);
        out.resize(deflateBound(&m_stream, static_cast<uLong>(m_xml.size())) + 16);
        m_stream.next_in = reinterpret_cast<Bytef*>(m_xml.data());
        m_stream.avail_in = static_cast<uInt>(m_xml.size());
        std::size_t produced = 0;
        for (;;) {
            m_stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
            m_stream.avail_out = static_cast<uInt>(out.size() - produced);
            const int result = deflate(&m_stream, Z_SYNC_FLUSH);
            produced = out.size() - m_stream.avail_out;
            if (result != Z_OK && result != Z_BUF_ERROR) throw std::runtime_error("deflate");
            if (m_stream.avail_out != 0) break;  // all input taken and flushed
            out.resize(out.size() * 2);
        }
        out.resize(produced);
    }

    SheetRow m_row;
    NumberFormats& m_formats;
    z_stream m_stream{};
    bool m_ready = false;
    std::vector<SheetCell> m_cells;
    std::string m_xml;
    std::string m_number;
    std::string m_reference;
    std::vector<std::string> m_columns;
    std::vector<std::pair<std::string, int>> m_styles;
};

// A sheet's head: everything before its data rows. Its length must not depend on what
// the rows hold, so the dimension and the widths are padded to the longest they can be.
std::string sheetHead(const SheetTable& table, bool first, const std::string& dimension,
                      const std::vector<std::string>& widths, std::size_t length) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><dimension ref=\"";
    xml += dimension;
    xml += "\"/><sheetViews><sheetView ";
    if (first) xml += "tabSelected=\"1\" ";
    xml +=
        "workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
        "<selection pane=\"bottomLeft\"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!widths.empty()) {
        xml += "<cols>";
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const std::string n = std::to_string(c + 1);
            xml += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + widths[c] + "\" customWidth=\"1\"/>";
        }
        xml += "</cols>";
    }
    std::string rows = "<sheetData>";
    if (!table.headers.empty()) {
        rows += "<row r=\"1\">";
        for (std::size_t c = 0; c < table.headers.size(); ++c)
            appendTextCell(rows, columnName(c) + "1", table.headers[c], " s=\"1\"");
        rows += "</row>";
    }
    if (xml.size() + rows.size() < length) xml.append(length - xml.size() - rows.size(), ' ');
    return xml + rows;
}

// The longest head a sheet of this table can have.
std::size_t longestHead(const SheetTable& table) {
    const std::string widest = "252.7109375";  // columnWidth(250): widths stop there
    return sheetHead(table, true, "A1:XFD1048576", std::vector<std::string>(table.headers.size(), widest), 0).size();
}

// Lays out rows [first, last) of the table as sheet `index`, the notes below when asked.
// Returns false when stopped.
bool writeSheet(ZipWriter& zip, const SheetTable& table, std::size_t index, std::size_t first, std::size_t last,
                bool withNotes, NumberFormats& formats, SaveControl* control) {
    const std::size_t columns = table.headers.size();
    const std::size_t headLength = longestHead(table);
    zip.beginDeflated("xl/worksheets/sheet" + std::to_string(index + 1) + ".xml", headLength);
    if (control && control->stop) return false;
    std::vector<int> widths(columns, 0);
    for (std::size_t c = 0; c < columns; ++c) widths[c] = DisplayWidth(table.headers[c]);
    std::size_t lastColumn = columns;
    std::size_t lastRow = columns > 0 ? 1 : 0;

    const std::size_t blocks = (last - first + kBlockRows - 1) / kBlockRows;
    std::vector<Block> ring(kRingBlocks);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t nextBlock = 0;  // guarded by mutex
    std::size_t written = 0;    // guarded by mutex
    bool abandon = false;       // guarded by mutex
    // Made here: a worker that could not make its own would leave its blocks undone.
    RowWriter writers[2] = {RowWriter(table, formats), RowWriter(table, formats)};
    const auto work = [&](RowWriter& rows) {
        for (;;) {
            std::size_t block = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return abandon || nextBlock >= blocks || nextBlock < written + kRingBlocks; });
                if (abandon || nextBlock >= blocks) return;
                block = nextBlock++;
            }
            Block& slot = ring[block % kRingBlocks];
            try {
                const std::size_t from = first + block * kBlockRows;
                rows.write(from, std::min(last, from + kBlockRows), from - first + 2, columns, slot);
            } catch (...) {
                slot.error = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                slot.ready = true;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    const auto stopWorkers = [&] {
        {
            const std::lock_guard lock(mutex);
            abandon = true;
        }
        changed.notify_all();
        for (std::thread& t : threads) t.join();
    };
    try {
        for (RowWriter& rows : writers) threads.emplace_back(work, std::ref(rows));
    } catch (...) {
        stopWorkers();
        throw;
    }
    std::exception_ptr error;
    bool stopped = false;
    for (std::size_t block = 0; block < blocks && zip.ok(); ++block) {
        Block& slot = ring[block % kRingBlocks];
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return slot.ready; });
        }
        if (slot.error) {
            error = slot.error;
            break;
        }
        zip.addDeflated(slot.deflated, slot.crc, slot.size);
        for (std::size_t c = 0; c < columns; ++c) widths[c] = std::max(widths[c], slot.widths[c]);
        lastColumn = std::max(lastColumn, slot.lastColumn);
        lastRow = std::max(lastRow, slot.lastRow);
        {
            const std::lock_guard lock(mutex);
            slot.ready = false;
            slot.error = nullptr;
            ++written;
        }
        changed.notify_all();
        if (control) {
            control->linesWritten = std::min(last, first + (block + 1) * kBlockRows);
            if (control->stop) {
                stopped = true;
                break;
            }
        }
    }
    stopWorkers();
    if (error) std::rethrow_exception(error);
    if (stopped || !zip.ok()) return !stopped;

    // One blank row, then the note and the time line under the first column.
    std::string tail;
    if (withNotes) {
        std::size_t r = last - first + 3;
        for (const auto& note : table.notes) {
            const std::string n = std::to_string(r);
            tail += "<row r=\"" + n + "\">";
            appendTextCell(tail, "A" + n, note, "");
            tail += "</row>";
            lastRow = r++;
            lastColumn = std::max<std::size_t>(lastColumn, 1);
        }
    }
    tail +=
        "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
        "footer=\"0.3\"/></worksheet>";
    std::string dimension = "A1";
    if (lastRow > 1 || lastColumn > 1)
        dimension += ":" + columnName(std::max<std::size_t>(lastColumn, 1) - 1) +
                     std::to_string(std::max<std::size_t>(lastRow, 1));
    std::vector<std::string> widthTexts;
    for (int w : widths) {
        std::string text;
        appendDouble(text, columnWidth(w));
        widthTexts.push_back(text);
    }
    zip.finishDeflated(sheetHead(table, index == 0, dimension, widthTexts, headLength), tail);
    return true;
}

// The file the workbook is written to, opened for writing from its start; by its wide
// name on Windows, so a Chinese folder or file name opens whatever the ANSI code page.
std::FILE* openForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

}  // namespace

std::string writeWorkbook(const std::filesystem::path& path, const SheetTable& table, std::size_t sheetRows,
                          SaveControl* control) {
    if (sheetRows < 2) return "a sheet must hold a header and one row";
    // The workbook goes to a temporary file beside the target, which the safe
    // replacement puts in place only when every byte is written.
    os::FileReplacement replacement;
    if (!replacement.open(path) || !replacement.release())
        return "无法创建文件（" + systemErrorText(replacement.error()) + "）";
    std::string failure;
    {
        std::FILE* file = openForWriting(replacement.temporary());
        if (!file) {
            const int error = errno;
            replacement.discard();
            return "无法创建文件（" + systemErrorText(error) + "）";
        }
        std::vector<char> buffer(1 << 20);
        std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
        ZipWriter zip(file);

        const std::size_t perSheet = sheetRows - 1;
        std::size_t sheets = std::max<std::size_t>(1, (table.rowCount + perSheet - 1) / perSheet);
        // The notes need a blank row and their lines below the last row; when the
        // last sheet is too full for them they open a sheet of their own.
        const std::size_t lastRows = table.rowCount - (sheets - 1) * perSheet;
        if (!table.notes.empty() && lastRows + 1 + table.notes.size() > perSheet) ++sheets;
        if (control) control->lineTotal = table.rowCount;

        std::string contentTypes =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
            "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
            "PartName=\"/xl/styles.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
        std::string workbook =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><bookViews><workbookView/>"
            "</bookViews><sheets>";
        std::string relations =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        for (std::size_t s = 0; s < sheets; ++s) {
            const std::string n = std::to_string(s + 1);
            contentTypes += "<Override PartName=\"/xl/worksheets/sheet" + n +
                            ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml."
                            "worksheet+xml\"/>";
            workbook += "<sheet name=\"" + escapedUtf8(sheetName(table, s)) + "\" sheetId=\"" + n + "\" r:id=\"rId" +
                        n + "\"/>";
            relations += "<Relationship Id=\"rId" + n +
                         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                         "Target=\"worksheets/sheet" +
                         n + ".xml\"/>";
        }
        contentTypes += "</Types>";
        workbook += "</sheets></workbook>";
        relations += "<Relationship Id=\"rId" + std::to_string(sheets + 1) +
                     "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                     "Target=\"styles.xml\"/></Relationships>";
        zip.addStored("[Content_Types].xml", contentTypes);
        zip.addStored("_rels/.rels",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" "
                      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                      "Target=\"xl/workbook.xml\"/></Relationships>");
        zip.addStored("xl/workbook.xml", workbook);
        zip.addStored("xl/_rels/workbook.xml.rels", relations);

        NumberFormats formats;
        try {
            for (std::size_t s = 0; s < sheets && failure.empty() && zip.ok(); ++s) {
                const std::size_t first = std::min(table.rowCount, s * perSheet);
                const std::size_t last = std::min(table.rowCount, first + perSheet);
                if (!writeSheet(zip, table, s, first, last, s + 1 == sheets, formats, control)) failure = "stopped";
            }
        } catch (...) {
            std::fclose(file);
            replacement.discard();
            throw;
        }
        if (failure.empty()) {
            zip.addStored("xl/styles.xml", stylesXml(formats.formats()));
            zip.finish();
            if (control) control->linesWritten = table.rowCount;
        }
        const bool written = zip.ok();
        const int writeError = written ? 0 : errno;
        if (std::fclose(file) != 0 || !written) {
            if (failure.empty()) failure = "写入失败（" + systemErrorText(writeError != 0 ? writeError : errno) + "）";
        }
    }
    if (!failure.empty()) {
        replacement.discard();
        return failure;
    }
    if (!replacement.commit()) return "写入失败（" + systemErrorText(replacement.error()) + "）";
    return {};
}

}  // namespace pilecalc::documents
