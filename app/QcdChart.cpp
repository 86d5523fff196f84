// SPDX-License-Identifier: GPL-3.0-or-later
// "图示": the Qcd chart of the optimisation list on screen. A click on a point picks
// its pile back through the same handler as a double click on its row.
//
// The chart follows the list on screen. A run, a filter or a sort changes a list in
// place of the one charted; the chart then drops its points at once (a click on a point
// of the old list would pick whatever pile now has that row) and charts the list on
// screen once the handler has finished, so a handler that clears a list and fills it
// again costs one chart. A run charts its list when it ends.
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include "app/OptimisationLayer.h"
#include "app/OptimisationViews.h"
#include "app/QcdChartWindow.h"
#include "app/RangesGridDelegate.h"
#include "app/RunState.h"

namespace pilecalc::app {

void OptimisationLayer::cbt_YHchartClick() {
    if (!shownList()) return;
    // One chart at a time: a new click charts the list as it is now.
    delete m_chart;
    m_chart = new app::QcdChartWindow([this](std::size_t row) { pickFromChart(row); }, window());
    chartShownList();
    m_chart->show();
}

void OptimisationLayer::chartShownList() {
    QcdChartWindow* chart = m_chart;
    if (!chart) return;
    std::u16string titleWord;
    const ResultList* rows = shownList(&titleWord);
    if (!rows) {
        m_chartedList = nullptr;
        chart->close();
        return;
    }
    const bool filtered = rows == &app::resultModel(Grid3_Youhuasaixuan).list();
    m_chartedList = filtered ? Grid3_Youhuasaixuan : Grid2_Youhuajieguo;
    m_chartedRevision = app::resultModel(m_chartedList).revision();
    chart->showList(app::resultModel(m_chartedList).sharedList(), QString::fromStdU16String(titleWord),
                    filtered ? std::optional<FilterBounds>(m_filterBounds) : std::nullopt);
}

void OptimisationLayer::resultListChanged() {
    if (!m_chart) return;
    m_chart->dropPoints();
    if (m_chartRefreshPending) return;
    m_chartRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_chartRefreshPending = false;
        // A running batch gives the event loop turns with its list still empty; its
        // last step fills the list, which comes back here.
        if (!m_batchRunning) chartShownList();
    });
}

void OptimisationLayer::pickFromChart(std::size_t row) {
    // Only the list the chart was drawn from, as it was then, can say which pile a point is.
    if (!m_chartedList || m_chartedList->isHidden() || app::resultModel(m_chartedList).revision() != m_chartedRevision)
        return;
    if (m_chartedList == Grid3_Youhuasaixuan)
        Grid3_YouhuasaixuanCellDblClick(0, static_cast<int>(row));
    else
        Grid2_YouhuajieguoCellDblClick(0, static_cast<int>(row));
}

}  // namespace pilecalc::app
