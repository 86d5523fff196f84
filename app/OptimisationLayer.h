// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The optimisation layer (the design's YouHuaFormLayer): the ranges grid, the batch run
// over every combination of d, hr and frk, the raw and the filtered result lists with
// their sorting, the column toggle, the pick-back of a listed pile and the Qcd chart.
// A batch run computes through the main layer's own compute operation, which it reaches
// through the MainLayer calls made for it (batchSettings, computeCombination, takePile);
// saving and exporting go through the shell, which owns the permission request and the
// dialogs shared with the results viewer.
#include <QPointer>
#include <array>
#include <cstdint>
#include <string>

#include "app/ScaledLayer.h"
#include "app/WindowState.h"
#include "optimisation/ResultFilter.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;

namespace pilecalc {
class ResultList;
}

namespace pilecalc::app {

struct RunState;
class MainLayer;
class QcdChartWindow;

class OptimisationLayer final : public ScaledLayer {
    Q_OBJECT
  public:
    OptimisationLayer(RunState& state, MainLayer& mainLayer, QSize designSize, QWidget* parent);
    ~OptimisationLayer() override;

    // The creation steps of the window's creation handler: the ranges grid's start
    // texts, the 17 column headers of both result lists and their models.
    void create();

    ListColumns listColumns() const { return m_listColumns; }
    // True while a batch run computes between the slices that keep the window alive;
    // "停止" (cbt_YHcompute relabelled), Esc or closing the window asks it to stop.
    bool running() const { return m_batchRunning; }
    void requestStop() { m_batchStopRequested = true; }

    // ---- asked by the shell ----
    // The list on screen (raw or filtered) and its title word; nullptr when none is shown.
    const ResultList* shownList(std::u16string* titleWord = nullptr) const;
    // The layer's message line, where long saves and exports of the list show their progress.
    QLabel* messageLine() const { return lb_YHxingxi; }
    // Writes the list on screen to its table file; false when it was not written (the
    // reason has been shown, or the user stopped the save). Returns the path written.
    bool saveShownList(QString* writtenPath);
    // A compute started anywhere was refused: the batch run (if any) ends, and the
    // message line says where to look.
    void showRunAborted();
    // Keys the shell passes on while this layer is shown: Esc stops a run or steps back,
    // Ctrl+S saves, each only while its button is there to be pressed.
    bool escapeKey();
    bool saveKey();

    // ---- asked by the shell for projects (OptimisationProject.cpp) ----
    // Every cell of the ranges grid as text: [row][column], 5 x 5.
    std::array<std::array<std::u16string, 5>, 5> rangesCells() const;
    // Writes the cells that differ, as accepted edits.
    void setRangesCells(const std::array<std::array<std::u16string, 5>, 5>& cells);
    // The column toggle as "展开"/"折叠" would leave it.
    void setListColumns(ListColumns columns);

  public slots:
    void Grid1_YouhuaxuanxiangSelectCell(int column, int row);
    void Grid1_YouhuaxuanxiangEditingDone(int column, int row);
    void cbt_YHcomputeClick();
    void cbt_YHsaixuanClick();
    void Grid2_YouhuajieguoHeaderClick(int column);
    void Grid3_YouhuasaixuanHeaderClick(int column);
    void Grid2_YouhuajieguoCellDblClick(int column, int row);
    void Grid3_YouhuasaixuanCellDblClick(int column, int row);
    void cbt_zhangkaiClick();
    void cbt_YHsaveClick();
    void cbt_YHfanhuiClick();
    void cbt_YHexportClick();
    void cbt_YHchartClick();

  signals:
    void backRequested();    // "返回", and after a pick-back
    void saveRequested();    // "存盘": the shell asks for the permission first
    void exportRequested();  // "导出"
    // A cell of the ranges grid or the column toggle changed.
    void projectStateEdited();

  private:
    void build();              // OptimisationLayerControls.cpp
    void watchProjectState();  // OptimisationProject.cpp
    void wire();
    void fillRangesGrid();
    void createResultLists();
    // "导出" and "图示" are offered exactly while a list with rows is on screen.
    void updateListActions();
    void pickBack(QTableView* list, int row);
    void resultHeaderClick(QTableView* list, int column);
    // The Qcd chart follows the list on screen (QcdChart.cpp): a change of either list
    // drops the chart's points at once and charts the list on screen again once the
    // handler that changed it has finished (or closes the chart when no list is shown).
    void chartShownList();
    void resultListChanged();
    void pickFromChart(std::size_t row);

    RunState& m_state;
    MainLayer& m_mainLayer;
    ListColumns m_listColumns = ListColumns::Folded;
    bool m_batchRunning = false;
    bool m_batchStopRequested = false;
    FilterBounds m_filterBounds;          // the bounds the filtered list was made with
    QPointer<QcdChartWindow> m_chart;     // the open chart, if any
    QTableView* m_chartedList = nullptr;  // the list the open chart shows
    std::uint64_t m_chartedRevision = 0;  // ... at this revision of its model
    bool m_chartRefreshPending = false;

    QLabel* lb_youhuabiaoti = nullptr;
    QTableWidget* Grid1_Youhuaxuanxiang = nullptr;
    QTableView* Grid2_Youhuajieguo = nullptr;
    QTableView* Grid3_Youhuasaixuan = nullptr;
    QLabel* lb_huzhu = nullptr;
    QPushButton* cbt_zhangkai = nullptr;
    QPushButton* cbt_YHcompute = nullptr;
    QPushButton* cbt_YHsaixuan = nullptr;
    QPushButton* cbt_YHsave = nullptr;
    QPushButton* cbt_YHfanhui = nullptr;
    QLabel* lb_YHxingxi = nullptr;
    QPushButton* cbt_YHexport = nullptr;
    QPushButton* cbt_YHchart = nullptr;
    // The batch run's progress: kept below the window's client area, where nobody sees it,
    // and brought into the layer while a long run computes.
    QProgressBar* pb_YH_jingdu = nullptr;
};

}  // namespace pilecalc::app
