// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Qcd chart of an optimisation list: a window of its own (not modal) with Qcd
// against d, one scatter series per hr (or per frk when hr is fixed), the filter's Qcd
// bounds as a band when the filtered list is charted, and a legend. A click on a point
// hands its pile's row in the charted list to the window, which picks the pile back as
// a double click on that row does. "导出图片" writes the chart as a PNG.
//
// The window follows its list: the main window charts the list again whenever it
// changes, and drops the points at once, so no click lands on a pile of an old list.
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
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

class QcdChartWindow final : public QWidget {
    Q_OBJECT
  public:
    // pick runs with the row, in the list last charted, of a clicked point.
    QcdChartWindow(std::function<void(std::size_t row)> pick, QWidget* parent);

    // Charts a list in place of whatever the window showed.
    void showList(const ResultList& list, const QString& title, std::optional<FilterBounds> band);
    // Forgets the points of a list that has changed: nothing is drawn or picked until
    // showList charts the new one.
    void dropPoints();

    std::size_t seriesCount() const { return m_series.size(); }
    QString seriesName(std::size_t k) const;
    // The points drawn of series k, (d mm, Qcd kN), and where each lies in the chart's view.
    QList<QPointF> points(std::size_t k) const;
    QPoint pointPosition(std::size_t k, std::size_t i) const;
    // What a mouse click on point i of series k does.
    void clickDrawnPoint(std::size_t k, std::size_t i);
    QChartView* view() const { return m_view; }
    QAreaSeries* band() const { return m_band; }
    QChart* chart() const { return m_chart; }

    // Writes the chart as a PNG; false when the file cannot be written.
    bool savePng(const QString& path) const;

  private:
    void clickPoint(std::size_t k, const QPointF& at);
    void exportPng();

    QChart* m_chart = nullptr;
    QChartView* m_view = nullptr;
    QValueAxis* m_xAxis = nullptr;
    QValueAxis* m_yAxis = nullptr;
    std::vector<QScatterSeries*> m_series;
    std::vector<std::vector<std::size_t>> m_rows;  // row of each point in the charted list, per series
    QAreaSeries* m_band = nullptr;
    QPushButton* m_exportButton = nullptr;
    std::function<void(std::size_t)> m_pick;
};

}  // namespace pilecalc::app
