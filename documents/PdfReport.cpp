// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/PdfReport.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "reports/TextColumns.h"

namespace pilecalc::documents {
namespace {

// Lines of the running head: the head line itself and one empty line below it.
constexpr int kHeadLines = 2;
constexpr double kLineSpacing = 1.25;  // line pitch in font heights (em)
// A short text would otherwise be drawn in a poster font: its size stops at that of
// a printed book, the widest line then fits with room to spare.
constexpr double kLargestPointSize = 12.0;
// How often the pass that measures the lines looks at the stop flag.
constexpr std::size_t kStopCheckLines = 4096;

QString pageText(int n, int m) { return QStringLiteral("第 %1 页 共 %2 页").arg(n).arg(m); }

bool stopRequested(const SaveControl* control) { return control && control->stop.load(std::memory_order_relaxed); }

struct Geometry {
    double cell = 0.0;   // width of one text column
    double pitch = 0.0;  // line pitch
    double ascent = 0.0;
    QFont font;
    int rows = 0;  // lines that fit a page below the running head
};

// columns: display columns of the widest line of the text.
Geometry geometryFor(QPaintDevice& device, const QRectF& page, const PrintText& text, int columns) {
    columns = std::max(columns, 1);
    // The running head needs its title and the page count side by side.
    columns = std::max(columns, DisplayWidth(text.title.toStdU16String()) + 24);

    Geometry g;
    QFont font = text.font;
    font.setPixelSize(1000);
    QFontMetricsF reference(font, &device);
    // The em a cell pair can hold: no glyph may spill into its neighbour.
    const double latin = std::max(reference.horizontalAdvance(QLatin1Char('0')), 1.0);
    const double wide = std::max(reference.horizontalAdvance(QChar(0x4E2D)), 1.0);
    const double perEm = std::max(latin, wide / 2) / 1000;  // cell width per pixel of font size
    const double largest = kLargestPointSize * device.logicalDpiY() / 72.0;
    g.cell = std::min(page.width() / columns, largest * perEm);
    font.setPixelSize(std::max(1, static_cast<int>(g.cell / perEm)));
    g.font = font;
    QFontMetricsF metrics(font, &device);
    g.ascent = metrics.ascent();
    g.pitch = std::max(metrics.height(), font.pixelSize() * kLineSpacing);
    g.rows = std::max(1, static_cast<int>(page.height() / g.pitch) - kHeadLines);
    return g;
}

// [first, end) of the text's own lines on each page; later pages give the
// repeated head its room first.
std::vector<std::pair<std::size_t, std::size_t>> paginate(std::size_t lineCount, std::size_t repeatCount, int rows) {
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    const std::size_t repeated = std::min(repeatCount, static_cast<std::size_t>(std::max(rows - 1, 0)));
    std::size_t next = 0;
    do {
        const std::size_t room = static_cast<std::size_t>(rows) - (pages.empty() ? 0 : repeated);
        const std::size_t end = std::min(lineCount, next + room);
        pages.emplace_back(next, end);
        next = end;
    } while (next < lineCount);
    return pages;
}

// Draws lines on the column grid, a glyph per cell (two cells for a wide one). The
// glyphs of a line go to the painter as one run with their grid positions: a page of
// a long list holds thousands of characters, and a text layout per character costs
// far more than the glyph itself. A character the font lacks is drawn on its own as
// text, so the font's fallback finds it a glyph, at the same grid position.
class GridPainter {
  public:
    GridPainter(QPainter& painter, const Geometry& g)
        : m_painter(painter), m_g(g), m_font(QRawFont::fromFont(g.font)), m_glyphs(0x10000, kUnknown) {}

    void draw(std::u16string_view line, double baseline, int firstColumn = 0) {
        m_run.clear();
        m_positions.clear();
        int column = firstColumn;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::size_t units = (line[i] >= 0xD800 && line[i] < 0xDC00 && i + 1 < line.size()) ? 2 : 1;
            const std::u16string_view ch(line.data() + i, units);
            if (ch != u" ") {
                const QPointF at(column * m_g.cell, baseline);
                const quint32 glyph = units == 1 ? glyphOf(ch[0]) : 0;
                if (glyph != 0) {
                    m_run.append(glyph);
                    m_positions.append(at);
                } else {
                    m_painter.drawText(at, QString::fromUtf16(ch.data(), static_cast<qsizetype>(ch.size())));
                }
            }
            column += DisplayWidth(ch);
            i += units - 1;
        }
        if (m_run.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(m_font);
        run.setGlyphIndexes(m_run);
        run.setPositions(m_positions);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
    }

  private:
    static constexpr quint32 kUnknown = 0xFFFFFFFF;

    // The font's glyph of a character, 0 when it has none (or for a lone surrogate).
    quint32 glyphOf(char16_t c) {
        quint32& glyph = m_glyphs[c];
        if (glyph == kUnknown) {
            glyph = 0;
            if (m_font.isValid() && (c < 0xD800 || c >= 0xE000)) {
                const QChar ch(c);
                int count = 1;
                quint32 index = 0;
                if (m_font.glyphIndexesForChars(&ch, 1, &index, &count) && count == 1) glyph = index;
            }
        }
        return glyph;
    }

    QPainter& m_painter;
    const Geometry& m_g;
    QRawFont m_font;
    std::vector<quint32> m_glyphs;  // by UTF-16 code unit
    QList<quint32> m_run;
    QList<QPointF> m_positions;
};

}  // namespace

QPageLayout printPageLayout(const PrintText& text) {
    return QPageLayout(QPageSize(QPageSize::A4), text.orientation, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

int paintText(QPagedPaintDevice& device, const PrintText& text) {
    return paintText(device, text, LinesSource(text.lines));
}

int paintText(QPagedPaintDevice& device, const PrintText& text, const LineSource& lines, SaveControl* control) {
    const std::size_t lineCount = lines.lineCount();
    if (control) control->lineTotal.store(lineCount);
    const std::unique_ptr<LineFormatter> formatter = lines.formatter();
    std::u16string line;
    // The widest line sets the font size: one pass over the lines, none of them kept.
    int columns = 1;
    for (std::size_t i = 0; i < lineCount; ++i) {
        if (i % kStopCheckLines == 0 && stopRequested(control)) return 0;
        line.clear();
        formatter->appendLine(i, line);
        columns = std::max(columns, DisplayWidth(line));
    }

    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    QPainter painter(&device);
    if (!painter.isActive()) return 0;
    const QRectF area(0, 0, page.width(), page.height());
    const Geometry g = geometryFor(device, area, text, columns);
    const auto pages = paginate(lineCount, text.repeatCount, g.rows);
    const std::size_t repeated = std::min(text.repeatCount, static_cast<std::size_t>(std::max(g.rows - 1, 0)));
    Lines head;
    for (std::size_t k = 0; k < repeated && text.repeatFirst + k < lineCount; ++k) {
        head.emplace_back();
        formatter->appendLine(text.repeatFirst + k, head.back());
    }
    painter.setFont(g.font);
    painter.setPen(Qt::black);
    GridPainter grid(painter, g);
    const std::u16string title = text.title.toStdU16String();
    const int pageColumns = static_cast<int>(area.width() / g.cell + 0.5);

    const int total = static_cast<int>(pages.size());
    int painted = 0;
    for (int n = 0; n < total; ++n) {
        if (stopRequested(control)) break;
        if (n > 0) device.newPage();
        double baseline = g.ascent;
        // Running head: the title at the left edge, the page count at the right.
        grid.draw(title, baseline);
        const std::u16string count = pageText(n + 1, total).toStdU16String();
        grid.draw(count, baseline, pageColumns - DisplayWidth(count));
        baseline += g.pitch * kHeadLines;

        if (n > 0) {
            for (const std::u16string& headLine : head) {
                grid.draw(headLine, baseline);
                baseline += g.pitch;
            }
        }
        const auto [first, end] = pages[static_cast<std::size_t>(n)];
        for (std::size_t i = first; i < end; ++i) {
            line.clear();
            formatter->appendLine(i, line);
            grid.draw(line, baseline);
            baseline += g.pitch;
        }
        ++painted;
        if (control) control->linesWritten.store(end);
    }
    painter.end();
    return painted;
}

QString writePdf(const QString& path, const PrintText& text) { return writePdf(path, text, LinesSource(text.lines)); }

QString writePdf(const QString& path, const PrintText& text, const LineSource& lines, SaveControl* control) {
    const QString partial = path + QStringLiteral(".partial");
    int pages = 0;
    {
        QPdfWriter writer(partial);
        writer.setCreator(QStringLiteral("嵌岩桩承载力计算"));
        writer.setTitle(text.title);
        writer.setPageLayout(printPageLayout(text));
        pages = paintText(writer, text, lines, control);
    }
    if (stopRequested(control)) {
        QFile::remove(partial);
        return QStringLiteral("导出已停止");
    }
    if (pages == 0) {
        QFile::remove(partial);
        return QStringLiteral("文件无法写入");
    }
    // Replaces an earlier file in one step: it stays whole until the new one is.
    std::error_code failed;
    std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(path).toStdString(), failed);
    if (failed) {
        QFile::remove(partial);
        return QString::fromStdString(failed.message());
    }
    return {};
}

}  // namespace pilecalc::documents
