// SPDX-License-Identifier: GPL-3.0-or-later
// Connects every control of the optimisation layer to its handler. Each connection runs its handler
// guarded, so that no exception crosses the event loop: an error is shown by the error
// report and the window stays usable.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTableWidget>

#include "app/FontTrackBar.h"
#include "app/MainWindow.h"
#include "platform/ErrorReport.h"

namespace {

template <class Sender, class Signal>
void wireClick(MainWindow* window, Sender* sender, Signal signal, void (MainWindow::*handler)()) {
    // The window is the connection's context, so the connection ends with the window. The lambda
    // takes no arguments, so whatever the signal carries, such as clicked's checked flag, is
    // dropped. runGuarded wraps the call so that an exception from the handler goes to the error
    // report instead of the event loop.
    QObject::connect(sender, signal, window,
                     [window, handler] { pilecalc::platform::runGuarded(window, [&] { (window->*handler)(); }); });
}

}  // namespace

void MainWindow::wireHandlers() {
    using pilecalc::platform::runGuarded;
    // A pointer to the clicked signal, shared by every button wired below.
    const auto click = &QPushButton::clicked;
    // ---- optimisation layer ----
    wireClick(this, cbt_YHfanhui, click, &MainWindow::cbt_YHfanhuiClick);
    wireClick(this, cbt_YHcompute, click, &MainWindow::cbt_YHcomputeClick);
    wireClick(this, cbt_YHsaixuan, click, &MainWindow::cbt_YHsaixuanClick);
    wireClick(this, cbt_zhangkai, click, &MainWindow::cbt_zhangkaiClick);
    wireClick(this, cbt_YHsave, click, &MainWindow::cbt_YHsaveClick);
    wireClick(this, cbt_YHexport, click, &MainWindow::cbt_YHexportClick);
    wireClick(this, cbt_YHchart, click, &MainWindow::cbt_YHchartClick);
    // The signal gives the row before the column, but the handler takes the column first, so the
    // two are swapped here. The previous cell's coordinates are ignored.
    connect(Grid1_Youhuaxuanxiang, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        runGuarded(this, [&] { Grid1_YouhuaxuanxiangSelectCell(column, row); });
    });
    // Header clicks on either result grid pass only the clicked column's index to that grid's
    // header handler.
    connect(Grid2_Youhuajieguo->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { runGuarded(this, [&] { Grid2_YouhuajieguoHeaderClick(column); }); });
    connect(Grid3_Youhuasaixuan->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { runGuarded(this, [&] { Grid3_YouhuasaixuanHeaderClick(column); }); });
    // Double clicks pass the model index's column and row, again with the column first.
    connect(Grid2_Youhuajieguo, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        runGuarded(this, [&] { Grid2_YouhuajieguoCellDblClick(index.column(), index.row()); });
    });
    connect(Grid3_Youhuasaixuan, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        runGuarded(this, [&] { Grid3_YouhuasaixuanCellDblClick(index.column(), index.row()); });
    });
}
