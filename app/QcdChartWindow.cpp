// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QcdChartWindow.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "app/WorkerHandOver.h"
#include "platform/DocumentsFolder.h"
#include "platform/ErrorReport.h"
#include "platform/MessageDialog.h"

namespace pilecalc::app {

namespace {

constexpr qreal kMarkerSize = 9.0;  // diameter of a point, in the window's pixels

// A marker as premultiplied ARGB pixels, and which of them a click on it hits.
struct Sprite {
    struct Dot {
        int dx = 0, dy = 0;       // from the centre pixel
        std::uint32_t pixel = 0;  // premultiplied ARGB, never fully transparent
        bool hit = false;         // a click here picks the point
    };
    int half = 0;           // the marker reaches this far from its centre pixel
    std::vector<Dot> dots;  // its visible pixels, row by row
};

// The marker as the chart's theme draws a scatter point: filled with the series' colour,
// ringed with its pen.
Sprite makeSprite(const QColor& fill, const QPen& pen, qreal scale) {
    Sprite sprite;
    const qreal diameter = kMarkerSize * scale;
    const qreal penWidth = std::max<qreal>(pen.widthF(), 1.0) * scale;
    int size = static_cast<int>(std::ceil(diameter + penWidth)) + 1;
    if (size % 2 == 0) ++size;  // odd, so the marker has a centre pixel
    sprite.half = size / 2;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(pen.color(), penWidth));
        painter.setBrush(fill);
        const qreal centre = size / 2.0;
        painter.drawEllipse(QPointF(centre, centre), diameter / 2.0, diameter / 2.0);
    }
    for (int y = 0; y < size; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            if (qAlpha(line[x]) > 0)
                sprite.dots.push_back({x - sprite.half, y - sprite.half, line[x], qAlpha(line[x]) >= 128});
        }
    }
    return sprite;
}

// Each channel of a premultiplied pixel times a / 255.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
    x &= 0xff00ff00u;
    return x | t;
}

}  // namespace

// The points of one list drawn for one plot: the image over the plot, which point each
// of its pixels shows, and the rows drawn.
struct QcdDrawing {
    std::uint64_t generation = 0;
    QRectF plot;      // the plot area it was drawn for, in the chart's coordinates
    qreal scale = 1;  // device pixels per window pixel
    PlotPixels pixels;
    QImage image;                                                // device pixels
    std::vector<std::uint32_t> owner;                            // per device pixel: 1 + index into `drawn`, 0 for none
    std::vector<std::pair<std::uint32_t, std::uint32_t>> drawn;  // (series, index within it) in drawing order
    std::vector<std::vector<std::uint32_t>> rows;                // per series, the rows drawn, in drawing order
};

// The worker hands its drawing to the window only while the window exists. What it
// hands over waits here, under the mutex, until the window's event loop takes it: the
// mutex, not the event queue, orders the worker's writes before the window's reads, so
// a race checker sees the hand-over for what it is.
struct QcdDelivery {
    std::mutex mutex;
    QcdChartWindow* window = nullptr;
    std::vector<std::function<void(QcdChartWindow&)>> waiting;
};

namespace {

std::shared_ptr<QcdDrawing> drawPoints(const QcdChartRows& rows, const PlotPixels& plot,
                                       const std::vector<Sprite>& sprites, const std::atomic<bool>& cancel) {
    auto drawing = std::make_shared<QcdDrawing>();
    drawing->pixels = plot;
    drawing->rows = rowsToDraw(rows, plot, &cancel);
    if (cancel.load()) return nullptr;
    const int width = plot.width, height = plot.height;
    drawing->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    drawing->image.fill(Qt::transparent);
    drawing->owner.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // 32-bit pixels: the lines follow each other without padding.
    auto* image = reinterpret_cast<std::uint32_t*>(drawing->image.bits());
    std::uint32_t* owner = drawing->owner.data();
    // Series after series, each in list order: a later point lies over an earlier one.
    for (std::size_t s = 0; s < drawing->rows.size(); ++s) {
        if (cancel.load(std::memory_order_relaxed)) return nullptr;
        const Sprite& sprite = sprites[s];
        for (std::size_t i = 0; i < drawing->rows[s].size(); ++i) {
            const std::uint32_t row = drawing->rows[s][i];
            drawing->drawn.emplace_back(static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(i));
            const auto id = static_cast<std::uint32_t>(drawing->drawn.size());
            const int cx = static_cast<int>(std::floor(plot.x(rows.d[row])));
            const int cy = static_cast<int>(std::floor(plot.y(rows.Qcd[row])));
            const bool inside =
                cx >= sprite.half && cy >= sprite.half && cx + sprite.half < width && cy + sprite.half < height;
            for (const Sprite::Dot& dot : sprite.dots) {
                const int x = cx + dot.dx, y = cy + dot.dy;
                if (!inside && (x < 0 || y < 0 || x >= width || y >= height)) continue;
                const std::size_t at =
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
                const std::uint32_t alpha = dot.pixel >> 24;
                image[at] = alpha == 255 ? dot.pixel : dot.pixel + byteMul(image[at], 255 - alpha);
                if (dot.hit) owner[at] = id;
            }
        }
    }
    return drawing;
}

}  // namespace

// The image of the points, laid over the plot area; a click on it picks the point
// drawn under the pointer.
class QcdPointLayer final : public QGraphicsItem {
  public:
    QcdPointLayer(QcdChartWindow& window, QGraphicsItem* parent) : QGraphicsItem(parent), m_window(window) {
        setAcceptedMouseButtons(Qt::LeftButton);
        setZValue(10);
    }
    void place(const QRectF& plot) {
        prepareGeometryChange();
        setPos(plot.topLeft());
        m_size = plot.size();
    }
    void setImage(const QImage& image) {
        m_image = image;
        update();
    }
    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        // A drawing for an older plot size is stretched until the new one comes.
        if (!m_image.isNull()) painter->drawImage(boundingRect(), m_image);
    }

  protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
        m_pressed = m_window.pointAtLayer(event->pos());
        event->accept();
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override {
        // A click: pressed and released on the same point.
        if (m_pressed && m_window.pointAtLayer(event->pos()) == m_pressed) m_window.pickAtLayer(event->pos());
        m_pressed.reset();
    }

  private:
    QcdChartWindow& m_window;
    QSizeF m_size;
    QImage m_image;
    std::optional<std::pair<std::size_t, std::size_t>> m_pressed;
};

QcdChartWindow::QcdChartWindow(std::function<void(std::size_t)> pick, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_pick(std::move(pick)),
      m_cancel(std::make_shared<std::atomic<bool>>(false)),
      m_delivery(std::make_shared<QcdDelivery>()) {
    setObjectName(QStringLiteral("QcdChartWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 520);
    m_delivery->window = this;

    m_chart = new QChart;
    m_chart->legend()->setVisible(true);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_xAxis = new QValueAxis;
    m_xAxis->setTitleText(QStringLiteral("桩身直径 d (mm)"));
    m_xAxis->setLabelFormat(QStringLiteral("%.0f"));
    m_yAxis = new QValueAxis;
    m_yAxis->setTitleText(QStringLiteral("桩承载力 Qcd (kN)"));
    m_yAxis->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->addAxis(m_xAxis, Qt::AlignBottom);
    m_chart->addAxis(m_yAxis, Qt::AlignLeft);

    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_layer = new QcdPointLayer(*this, m_chart);
    m_exportButton = new QPushButton(QStringLiteral("导出图片"), this);
    m_exportButton->setObjectName(QStringLiteral("cbt_ChartPng"));
    connect(m_exportButton, &QPushButton::clicked, this, [this] { platform::runGuarded(this, [&] { exportPng(); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_exportButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addLayout(buttons);

    // A new plot size (a resize, new axis labels) asks for a new drawing once it settles.
    m_drawTimer.setSingleShot(true);
    m_drawTimer.setInterval(30);
    connect(&m_drawTimer, &QTimer::timeout, this, [this] { platform::runGuarded(this, [&] { draw(); }); });
    connect(m_chart, &QChart::plotAreaChanged, this, [this](const QRectF& plot) {
        m_layer->place(plot);
        if (m_rows) m_drawTimer.start();
    });
}

QcdChartWindow::~QcdChartWindow() {
    m_cancel->store(true);
    const std::lock_guard lock(m_delivery->mutex);
    m_delivery->window = nullptr;
}

void QcdChartWindow::dropPoints() {
    if (m_cancel) m_cancel->store(true);
    m_cancel = std::make_shared<std::atomic<bool>>(true);
    ++m_generation;
    m_drawTimer.stop();
    m_rows.reset();
    m_drawing.reset();
    m_layer->setImage({});
}

// Runs work on a worker thread and hands its result to the window, if it still exists,
// through the window's event loop.
template <class Work, class Take>
void QcdChartWindow::onWorker(Work work, Take take) {
    std::function<void()> job = [work = std::move(work), take = std::move(take), cancel = m_cancel,
                                 delivery = m_delivery]() mutable {
        { const std::lock_guard handOver(workerHandOver()); }  // the job as the window made it
        auto result = work(*cancel);
        if (!result || cancel->load()) return;
        const std::lock_guard lock(delivery->mutex);
        if (QcdChartWindow* window = delivery->window) {
            delivery->waiting.push_back(
                [take = std::move(take), result = std::move(result)](QcdChartWindow& w) { take(w, result); });
            QMetaObject::invokeMethod(window, "takeDeliveries", Qt::QueuedConnection);
        }
    };
    { const std::lock_guard handOver(workerHandOver()); }
    QThreadPool::globalInstance()->start(std::move(job));
}

void QcdChartWindow::takeDeliveries() {
    std::vector<std::function<void(QcdChartWindow&)>> arrived;
    {
        const std::lock_guard lock(m_delivery->mutex);
        arrived.swap(m_delivery->waiting);
    }
    for (auto& take : arrived) take(*this);
}

void QcdChartWindow::showList(std::shared_ptr<const ResultList> list, const QString& title,
                              std::optional<FilterBounds> band) {
    dropPoints();
    setWindowTitle(title + QStringLiteral(" — Qcd 图示"));
    m_chart->setTitle(title);
    m_chart->removeAllSeries();  // deletes the old series and the band with its edges
    m_series.clear();
    m_band = nullptr;
    m_bandBounds = band;

    // The list is read on the worker; the model leaves it as it is meanwhile.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    const std::uint64_t generation = ++m_generation;
    onWorker([list = std::move(list)](
                 const std::atomic<bool>&) { return std::make_shared<const QcdChartRows>(qcdChartRows(*list)); },
             [generation](QcdChartWindow& window, const std::shared_ptr<const QcdChartRows>& rows) {
                 if (generation == window.m_generation) window.takeRows(rows);
             });
}

void QcdChartWindow::takeRows(const std::shared_ptr<const QcdChartRows>& rows) {
    double dMin = rows->dMin, dMax = rows->dMax, qMin = rows->QcdMin, qMax = rows->QcdMax;

    // Axes first, with round tick values; the band then spans the whole width.
    const double dPad = std::max((dMax - dMin) * 0.05, 50.0);
    m_xAxis->setRange(dMin - dPad, dMax + dPad);
    m_xAxis->applyNiceNumbers();
    double upperQ = qMax;
    const std::optional<FilterBounds> band = m_bandBounds;
    if (band) {
        // A filter without an upper bound would stretch the band to 1e15 kN: it stops
        // well above the charted piles instead.
        upperQ = std::min(band->upper, std::max(qMax, band->lower) * 1.5 + 1.0);
        qMin = std::min(qMin, band->lower);
        qMax = std::max(qMax, upperQ);
    }
    const double qPad = std::max((qMax - qMin) * 0.05, 100.0);
    m_yAxis->setRange(std::max(0.0, qMin - qPad), qMax + qPad);
    m_yAxis->applyNiceNumbers();

    if (band) {
        // The area does not own its edges: they are its children, so they go with it.
        m_band = new QAreaSeries;
        auto* lower = new QLineSeries(m_band);
        auto* upper = new QLineSeries(m_band);
        lower->append(m_xAxis->min(), band->lower);
        lower->append(m_xAxis->max(), band->lower);
        upper->append(m_xAxis->min(), upperQ);
        upper->append(m_xAxis->max(), upperQ);
        m_band->setUpperSeries(upper);
        m_band->setLowerSeries(lower);
        m_band->setName(QStringLiteral("筛选范围 %1 ≤ Qcd ≤ %2 kN").arg(band->lower).arg(band->upper));
        m_band->setColor(QColor(255, 200, 0, 60));
        m_band->setBorderColor(QColor(230, 160, 0));
        // Added first, so it lies behind the piles' points.
        m_chart->addSeries(m_band);
        m_band->attachAxis(m_xAxis);
        m_band->attachAxis(m_yAxis);
    }
    // The series carry the names and colours of the legend; their points are the layer's.
    for (const std::u16string& name : rows->names) {
        auto* series = new QScatterSeries;
        series->setName(QString::fromStdU16String(name));
        series->setMarkerSize(kMarkerSize);
        m_chart->addSeries(series);
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
        m_series.push_back(series);
    }
    m_rows = rows;
    m_drawTimer.start();
}

void QcdChartWindow::draw() {
    if (!m_rows) return;
    const QRectF plot = m_chart->plotArea();
    if (plot.width() < 1 || plot.height() < 1) return;  // drawn once the chart has its size
    m_cancel->store(true);
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    const std::uint64_t generation = ++m_generation;

    const qreal scale = devicePixelRatioF();
    PlotPixels pixels;
    pixels.dMin = m_xAxis->min();
    pixels.dMax = m_xAxis->max();
    pixels.QcdMin = m_yAxis->min();
    pixels.QcdMax = m_yAxis->max();
    pixels.width = std::max(1, static_cast<int>(std::lround(plot.width() * scale)));
    pixels.height = std::max(1, static_cast<int>(std::lround(plot.height() * scale)));
    std::vector<Sprite> sprites;
    for (QScatterSeries* series : m_series) sprites.push_back(makeSprite(series->color(), series->pen(), scale));

    onWorker(
        [rows = m_rows, pixels, sprites = std::move(sprites), generation, plot,
         scale](const std::atomic<bool>& cancel) {
            std::shared_ptr<QcdDrawing> drawing = drawPoints(*rows, pixels, sprites, cancel);
            if (drawing) {
                drawing->generation = generation;
                drawing->plot = plot;
                drawing->scale = scale;
            }
            return std::shared_ptr<const QcdDrawing>(std::move(drawing));
        },
        [](QcdChartWindow& window, const std::shared_ptr<const QcdDrawing>& drawing) { window.takeDrawing(drawing); });
}

void QcdChartWindow::takeDrawing(const std::shared_ptr<const QcdDrawing>& drawing) {
    if (!m_rows || drawing->generation != m_generation) return;  // of a list or a size since replaced
    m_drawing = drawing;
    m_layer->setImage(drawing->image);
}

bool QcdChartWindow::isBuilt() const {
    return m_drawing && m_drawing->generation == m_generation && m_drawing->plot == m_chart->plotArea() &&
           !m_drawTimer.isActive();
}

QString QcdChartWindow::seriesName(std::size_t k) const {
    return k < m_series.size() ? m_series[k]->name() : QString();
}

QList<QPointF> QcdChartWindow::points(std::size_t k) const {
    QList<QPointF> out;
    if (!m_drawing || k >= m_drawing->rows.size()) return out;
    out.reserve(static_cast<qsizetype>(m_drawing->rows[k].size()));
    for (std::uint32_t row : m_drawing->rows[k]) out << QPointF(m_rows->d[row], m_rows->Qcd[row]);
    return out;
}

QPoint QcdChartWindow::pointPosition(std::size_t k, std::size_t i) const {
    if (!m_drawing || k >= m_drawing->rows.size() || i >= m_drawing->rows[k].size()) return {};
    const std::uint32_t row = m_drawing->rows[k][i];
    // The centre of the device pixel the point is drawn on.
    const QPointF inLayer((std::floor(m_drawing->pixels.x(m_rows->d[row])) + 0.5) / m_drawing->scale,
                          (std::floor(m_drawing->pixels.y(m_rows->Qcd[row])) + 0.5) / m_drawing->scale);
    return m_view->mapFromScene(m_layer->mapToScene(inLayer));
}

std::optional<std::pair<std::size_t, std::size_t>> QcdChartWindow::pointAt(const QPoint& at) const {
    return pointAtLayer(m_layer->mapFromScene(m_view->mapToScene(at)));
}

std::optional<std::pair<std::size_t, std::size_t>> QcdChartWindow::pointAtLayer(const QPointF& at) const {
    // Only a drawing of the plot on screen knows what lies under the pointer.
    if (!isBuilt()) return std::nullopt;
    const QcdDrawing& drawing = *m_drawing;
    const double x = std::floor(at.x() * drawing.scale), y = std::floor(at.y() * drawing.scale);
    if (!(x >= 0 && y >= 0 && x < drawing.pixels.width && y < drawing.pixels.height)) return std::nullopt;
    const std::uint32_t id =
        drawing.owner[static_cast<std::size_t>(y) * static_cast<std::size_t>(drawing.pixels.width) +
                      static_cast<std::size_t>(x)];
    if (id == 0) return std::nullopt;
    return drawing.drawn[id - 1];
}

void QcdChartWindow::pickAtLayer(const QPointF& at) {
    platform::runGuarded(this, [&] {
        if (const auto point = pointAtLayer(at)) m_pick(m_drawing->rows[point->first][point->second]);
    });
}

bool QcdChartWindow::savePng(const QString& path) const { return m_view->grab().save(path, "PNG"); }

void QcdChartWindow::exportPng() {
    const platform::FolderLookup folder = platform::prepareDocumentsFolder();
    auto* dialog = new QFileDialog(this, platform::programDisplayName(), folder.ok() ? folder.path : QString(),
                                   QStringLiteral("PNG 图片 (*.png)"));
    dialog->setObjectName(QStringLiteral("dlg_ChartPng"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->selectFile(QStringLiteral("嵌岩桩优化Qcd图示.png"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (!savePng(path)) platform::showErrorReport(this, QStringLiteral("无法写入“%1”").arg(path));
    });
    dialog->open();
}

}  // namespace pilecalc::app
