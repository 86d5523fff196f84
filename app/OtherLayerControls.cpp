// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the controls of the optimisation layer.
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "app/ControlKit.h"
#include "app/FigureField.h"
#include "app/FontColour.h"
#include "app/MainWindow.h"
#include "app/ScaledLayer.h"

using namespace pilecalc::app;

namespace {

QString text(const char16_t* t) { return QString::fromUtf16(t); }

// A result list of the optimisation layer: whole rows selected, clickable and movable
// headers, alternating rows, no editing. Its model comes with the optimisation layer.
QTableView* makeResultList(ScaledLayer* layer, const char* name) {
    auto* view = new QTableView(layer);
    view->setObjectName(QString::fromLatin1(name));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    // Clickable sections let a header click sort the list; movable sections let the user drag
    // columns, so a click reports the column's own position, not its place on screen.
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setSectionsMovable(true);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Both result lists get this same rectangle, so only one may be visible at a time; the filter
    // click shows the filtered list and hides the raw one.
    layer->place(view, QRect(4, 244, 322, 330));
    return view;
}

}  // namespace

void MainWindow::buildOptimisationLayer() {
    ScaledLayer* L = YouHuaFormLayer;
    lb_youhuabiaoti = makeLabel(L, L, "lb_youhuabiaoti", QRect(24, 24, 280, 33), text(u"嵌岩桩优化设计"));
    lb_youhuabiaoti->setAlignment(Qt::AlignCenter);
    setFontSize(lb_youhuabiaoti, 24);
    setFontColour(lb_youhuabiaoti, kBlueViolet);

    // Five rows by five columns, the same fixed size that rangesCells and setRangesCells walk; the
    // filter reads its bounds from row 4, columns 1 and 2.
    Grid1_Youhuaxuanxiang = new QTableWidget(5, 5, L);
    Grid1_Youhuaxuanxiang->setObjectName(QStringLiteral("Grid1_Youhuaxuanxiang"));
    Grid1_Youhuaxuanxiang->setHorizontalHeaderLabels(
        {text(u"优化项"), text(u"最小值"), text(u"最大值"), text(u"步进值"), text(u"说  明")});
    const int widths[] = {130, 54, 54, 54, 300};
    for (int c = 0; c < 5; ++c) Grid1_Youhuaxuanxiang->setColumnWidth(c, widths[c]);
    Grid1_Youhuaxuanxiang->setAlternatingRowColors(true);
    Grid1_Youhuaxuanxiang->setShowGrid(true);
    Grid1_Youhuaxuanxiang->setTabKeyNavigation(true);
    Grid1_Youhuaxuanxiang->horizontalHeader()->setSectionsMovable(true);
    Grid1_Youhuaxuanxiang->setEditTriggers(QAbstractItemView::NoEditTriggers);  // read-only until a cell allows it
    Grid1_Youhuaxuanxiang->verticalHeader()->hide();
    Grid1_Youhuaxuanxiang->verticalHeader()->setDefaultSectionSize(26);
    L->place(Grid1_Youhuaxuanxiang, QRect(4, 72, 322, 166));

    Grid2_Youhuajieguo = makeResultList(L, "Grid2_Youhuajieguo");
    Grid3_Youhuasaixuan = makeResultList(L, "Grid3_Youhuasaixuan");
    // The raw list starts on screen; shownList and saveShownList take the first of the two lists
    // that is visible and not empty.
    Grid3_Youhuasaixuan->hide();

    lb_huzhu = makeLabel(L, L, "lb_huzhu", QRect(10, 578, 260, 25), text(u"1、点击表头排序   2、双击获取数据"));
    cbt_zhangkai = makeButton(L, L, "cbt_zhangkai", QRect(278, 578, 40, 25), text(u"展开"));
    cbt_YHcompute = makeButton(L, L, "cbt_YHcompute", QRect(8, 617, 70, 33), text(u"计算"));
    cbt_YHsaixuan = makeButton(L, L, "cbt_YHsaixuan", QRect(88, 617, 70, 33), text(u"筛选"));
    // The filter button starts disabled, and the filter click disables it again after each
    // filtering.
    cbt_YHsaixuan->setEnabled(false);
    cbt_YHsave = makeButton(L, L, "cbt_YHsave", QRect(168, 617, 70, 33), text(u"存盘"));
    // Save is enabled only after a filter or a sort leaves rows to write, and a successful save
    // disables it again.
    cbt_YHsave->setEnabled(false);
    cbt_YHfanhui = makeButton(L, L, "cbt_YHfanhui", QRect(248, 617, 70, 33), text(u"返回"));
    // The message line starts empty in black; info messages reset it to black, and an aborted run
    // turns it red.
    lb_YHxingxi = makeLabel(L, L, "lb_YHxingxi", QRect(8, 660, 313, 25), QString());
    setFontColour(lb_YHxingxi, kBlack);
    keepMessageWhole(lb_YHxingxi, L);
    // Export and chart are enabled only while a result list is visible and not empty.
    cbt_YHexport = makeButton(L, L, "cbt_YHexport", QRect(4, 1, 56, 22), text(u"导出"));
    cbt_YHchart = makeButton(L, L, "cbt_YHchart", QRect(270, 1, 56, 22), text(u"图示"));
}
