// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Qcd chart of an optimisation list: a window of its own (not modal) with Qcd
// against d, one series per hr (or per frk when hr is fixed), the filter's Qcd bounds
// as a band when the filtered list is charted, and a legend. A click on a point hands
// its pile's row in the charted list to the window, which picks the pile back as a
// double click on that row does. "导出图片" writes the chart as a PNG.
//
// The chart costs what its plot can show, not what the list holds. The axes, the band
// and the legend are the chart's own; the piles' points are drawn by a worker thread
// into one image over the plot: of the piles of a series on the same pixel only the
// first in list order, each at its own d and Qcd (QcdSeries.h). With the image comes a
// map of which point each pixel shows, so a click picks the point drawn under the
// pointer. A resize draws the points again for the new number of pixels. Nothing is
// made per pile: no widget, no graphics item, no object.
//
// The window follows its list: the main window charts the list again whenever it
// changes, and drops the points at once, so no click lands on a pile of an old list.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "optimisation/QcdSeries.h"
#include "optimisation/ResultList.h"

class QChart;
class QChartView;
class QScatterSeries;
class QAreaSeries;
class QPushButton;
class QValueAxis;

namespace pilecalc::app {

class QcdPointLayer;
struct QcdDrawing;
struct QcdDelivery;

class QcdChartWindow final : public QWidget {
    Q_OBJECT
  public:
    // pick runs with the row, in the list last charted, of a clicked point.
    QcdChartWindow(std::function<void(std::size_t row)> pick, QWidget* parent);
    ~QcdChartWindow() override;

    // Charts a list in place of whatever the window showed, all of it read on worker
    // threads (the list must not change meanwhile: ResultListModel::sharedList).
    void showList(std::shared_ptr<const ResultList> list, const QString& title, std::optional<FilterBounds> band);
    // Forgets the points of a list that has changed: nothing is drawn or picked until
    // showList charts the new one.
    void dropPoints();
    // True once the points are drawn for the list and the plot as they are now.
    bool isBuilt() const;

    std::size_t seriesCount() const { return m_series.size(); }
    QString seriesName(std::size_t k) const;
    // The points drawn of series k, (d mm, Qcd kN), in drawing order, and where each is
    // drawn in the view's viewport.
    QList<QPointF> points(std::size_t k) const;
    QPoint pointPosition(std::size_t k, std::size_t i) const;
    // The drawn point a click at `at` (in the view's viewport) picks: series and index.
    std::optional<std::pair<std::size_t, std::size_t>> pointAt(const QPoint& at) const;

    QChartView* view() const { return m_view; }
    QAreaSeries* band() const { return m_band; }
    QChart* chart() const { return m_chart; }

    // Writes the chart as a PNG; false when the file cannot be written.
    bool savePng(const QString& path) const;

  private:
    friend class QcdPointLayer;
    template <class Work, class Take>
    void onWorker(Work work, Take take);
    // Runs what the workers have handed over since the last call (queued by name from a
    // worker thread).
    Q_INVOKABLE void takeDeliveries();
    void takeRows(const std::shared_ptr<const QcdChartRows>& rows);
    void draw();
    void takeDrawing(const std::shared_ptr<const QcdDrawing>& drawing);
    std::optional<std::pair<std::size_t, std::size_t>> pointAtLayer(const QPointF& at) const;
    void pickAtLayer(const QPointF& at);
    void exportPng();

    QChart* m_chart = nullptr;
    QChartView* m_view = nullptr;
    QValueAxis* m_xAxis = nullptr;
    QValueAxis* m_yAxis = nullptr;
    std::vector<QScatterSeries*> m_series;  // pointless series: the legend's entries and colours
    QAreaSeries* m_band = nullptr;
    std::optional<FilterBounds> m_bandBounds;
    QcdPointLayer* m_layer = nullptr;
    QPushButton* m_exportButton = nullptr;
    std::function<void(std::size_t)> m_pick;

    std::shared_ptr<const QcdChartRows> m_rows;   // the charted list, as the chart reads it
    std::shared_ptr<const QcdDrawing> m_drawing;  // the points drawn, when they are
    std::shared_ptr<std::atomic<bool>> m_cancel;  // of the work under way
    std::shared_ptr<QcdDelivery> m_delivery;      // how the worker finds the window
    std::uint64_t m_generation = 0;               // counts lists and plot sizes drawn for
    QTimer m_drawTimer;                           // lets a resize settle before drawing
};

}  // namespace pilecalc::app
