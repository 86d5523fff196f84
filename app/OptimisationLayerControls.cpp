// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the controls of the optimisation layer, fills the ranges grid with its start
// texts and connects every control to its handler.
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "app/ControlKit.h"
#include "app/FigureField.h"
#include "app/FontColour.h"
#include "app/OptimisationLayer.h"
#include "app/QcdChartWindow.h"
#include "app/RangesGridDelegate.h"
#include "app/RunState.h"
#include "app/ScaledLayer.h"
#include "platform/ErrorReport.h"

namespace pilecalc::app {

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
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setSectionsMovable(true);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    layer->place(view, QRect(4, 244, 322, 330));
    return view;
}

}  // namespace

OptimisationLayer::OptimisationLayer(RunState& state, MainLayer& mainLayer, QSize designSize, QWidget* parent)
    : ScaledLayer(QStringLiteral("YouHuaFormLayer"), designSize, parent), m_state(state), m_mainLayer(mainLayer) {
    build();
    wire();
    watchProjectState();
}

OptimisationLayer::~OptimisationLayer() {
    // The controls outlive this destructor by a moment: ~QWidget deletes them after the
    // layer's own part is gone. An open cell editor commits when it loses focus there,
    // and any handler it reached would run on a half-destroyed layer, so every path from
    // a control back into the layer is cut first.
    if (auto* delegate = qobject_cast<RangesGridDelegate*>(Grid1_Youhuaxuanxiang->itemDelegate())) delegate->detach();
    cutConnectionsFromChildren();
    delete m_chart;  // a window of its own, parented to the main window
}

void OptimisationLayer::build() {
    ScaledLayer* L = this;
    lb_youhuabiaoti = makeLabel(L, L, "lb_youhuabiaoti", QRect(24, 24, 280, 33), text(u"嵌岩桩优化设计"));
    lb_youhuabiaoti->setAlignment(Qt::AlignCenter);
    setFontSize(lb_youhuabiaoti, 24);
    setFontColour(lb_youhuabiaoti, kBlueViolet);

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
    Grid3_Youhuasaixuan->hide();

    lb_huzhu = makeLabel(L, L, "lb_huzhu", QRect(10, 578, 260, 25), text(u"1、点击表头排序   2、双击获取数据"));
    cbt_zhangkai = makeButton(L, L, "cbt_zhangkai", QRect(278, 578, 40, 25), text(u"展开"));
    cbt_YHcompute = makeButton(L, L, "cbt_YHcompute", QRect(8, 617, 70, 33), text(u"计算"));
    cbt_YHsaixuan = makeButton(L, L, "cbt_YHsaixuan", QRect(88, 617, 70, 33), text(u"筛选"));
    cbt_YHsaixuan->setEnabled(false);
    cbt_YHsave = makeButton(L, L, "cbt_YHsave", QRect(168, 617, 70, 33), text(u"存盘"));
    cbt_YHsave->setEnabled(false);
    cbt_YHfanhui = makeButton(L, L, "cbt_YHfanhui", QRect(248, 617, 70, 33), text(u"返回"));
    lb_YHxingxi = makeLabel(L, L, "lb_YHxingxi", QRect(8, 660, 313, 25), QString());
    setFontColour(lb_YHxingxi, kBlack);
    keepMessageWhole(lb_YHxingxi, L);
    cbt_YHexport = makeButton(L, L, "cbt_YHexport", QRect(4, 1, 56, 22), text(u"导出"));
    cbt_YHchart = makeButton(L, L, "cbt_YHchart", QRect(270, 1, 56, 22), text(u"图示"));

    // Below the client area: the batch run keeps its range and value, nobody sees it.
    pb_YH_jingdu = new QProgressBar(parentWidget());
    pb_YH_jingdu->setObjectName(QStringLiteral("pb_YH_jingdu"));
    pb_YH_jingdu->setOrientation(Qt::Horizontal);
    pb_YH_jingdu->setGeometry(20, 704, 280, 10);
    pb_YH_jingdu->hide();
}

void OptimisationLayer::fillRangesGrid() {
    static const char16_t* const cells[5][5] = {
        {u"桩身直径 d(mm)", u"1000", u"2000", u"500", u"桩径取值范围"},
        {u"嵌岩深度 hr(mm)", u"1.0d", u"3.0d", u"1.0d", u"也可直接输入数值(不可混用)"},
        {u"岩石强度 frk(MPa)", u"30.00", u"50.00", u"10.00", u"岩石单轴抗压强度标准值应大于0"},
        {u"", u"", u"", u"", u""},
        {u"筛选 Qcd(kN)", u"10000", u"15000", u"", u"输入0不起控制作用"},
    };
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            auto* item = new RangesGridItem(QString::fromUtf16(cells[row][column]));
            const bool rangeCell = row <= 2 && column >= 1 && column <= 3;
            const bool filterCell = row == 4 && (column == 1 || column == 2);
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (rangeCell || filterCell) flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (column >= 1 && column <= 3) item->setTextAlignment(Qt::AlignCenter);
            Grid1_Youhuaxuanxiang->setItem(row, column, item);
        }
    }
}

void OptimisationLayer::create() {
    fillRangesGrid();
    createResultLists();
}

// Each control runs its handler guarded, so that no exception crosses the event loop: an
// error (a grid cell that is not a number) is shown by the error report and the window
// stays usable.
void OptimisationLayer::wire() {
    using platform::runGuarded;
    const auto guarded = [this](void (OptimisationLayer::*handler)()) {
        return [this, handler] { runGuarded(window(), [&] { (this->*handler)(); }); };
    };
    const auto click = &QPushButton::clicked;
    connect(cbt_YHfanhui, click, this, guarded(&OptimisationLayer::cbt_YHfanhuiClick));
    connect(cbt_YHcompute, click, this, guarded(&OptimisationLayer::cbt_YHcomputeClick));
    connect(cbt_YHsaixuan, click, this, guarded(&OptimisationLayer::cbt_YHsaixuanClick));
    connect(cbt_zhangkai, click, this, guarded(&OptimisationLayer::cbt_zhangkaiClick));
    connect(cbt_YHsave, click, this, guarded(&OptimisationLayer::cbt_YHsaveClick));
    connect(cbt_YHexport, click, this, guarded(&OptimisationLayer::cbt_YHexportClick));
    connect(cbt_YHchart, click, this, guarded(&OptimisationLayer::cbt_YHchartClick));
    connect(Grid1_Youhuaxuanxiang, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        runGuarded(window(), [&] { Grid1_YouhuaxuanxiangSelectCell(column, row); });
    });
    connect(Grid2_Youhuajieguo->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { runGuarded(window(), [&] { Grid2_YouhuajieguoHeaderClick(column); }); });
    connect(Grid3_Youhuasaixuan->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { runGuarded(window(), [&] { Grid3_YouhuasaixuanHeaderClick(column); }); });
    connect(Grid2_Youhuajieguo, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        runGuarded(window(), [&] { Grid2_YouhuajieguoCellDblClick(index.column(), index.row()); });
    });
    connect(Grid3_Youhuasaixuan, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        runGuarded(window(), [&] { Grid3_YouhuasaixuanCellDblClick(index.column(), index.row()); });
    });
}

namespace {
bool pressable(const QPushButton* button) { return !button->isHidden() && button->isEnabled(); }
}  // namespace

bool OptimisationLayer::escapeKey() {
    if (isHidden()) return false;
    if (m_batchRunning) {
        requestStop();
    } else if (pressable(cbt_YHfanhui)) {
        cbt_YHfanhui->click();
    }
    return true;
}

bool OptimisationLayer::saveKey() {
    if (isHidden() || !pressable(cbt_YHsave)) return false;
    cbt_YHsave->click();
    return true;
}

}  // namespace pilecalc::app
