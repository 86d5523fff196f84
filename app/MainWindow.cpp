// SPDX-License-Identifier: GPL-3.0-or-later
// The window itself: construction, creation handler, movement between layers, exit.
#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>

#include "app/AboutWindow.h"
#include "app/MainLayer.h"
#include "app/OptimisationLayer.h"
#include "app/ProjectRecovery.h"
#include "app/ResultsViewer.h"
#include "app/ScaledLayer.h"
#include "app/ScreenFit.h"
#include "platform/Clock.h"
#include "platform/MessageDialog.h"

using pilecalc::app::ScaledLayer;

namespace {
constexpr QSize kDesignSize(330, 692);
}

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_permissions(&pilecalc::platform::permissionService()) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("嵌岩桩承载力计算 (JTS167-4-2012)"));
    setFixedSize(kDesignSize);
    m_state.clock = &pilecalc::platform::currentDateTime;

    m_mainLayer = new pilecalc::app::MainLayer(m_state, kDesignSize, this);
    m_optimisation = new pilecalc::app::OptimisationLayer(m_state, *m_mainLayer, kDesignSize, this);
    m_viewer = new pilecalc::app::ResultsViewer(m_state, kDesignSize, this);
    ComFormLayer = new ScaledLayer(QStringLiteral("ComFormLayer"), QSize(331, 726), this);
    for (ScaledLayer* layer : layers()) layer->setGeometry(rect());
    m_optimisation->hide();
    m_viewer->hide();
    ComFormLayer->hide();

    // Wholly inside the screen, centred; shrunk uniformly where the design does not fit.
    pilecalc::app::keepFittedToScreen(this, kDesignSize);
    placeLayers();

    FormCreate();
    connectLayers();
    buildProjectActions();
}

std::array<ScaledLayer*, 4> MainWindow::layers() const { return {m_mainLayer, m_optimisation, m_viewer, ComFormLayer}; }

// The few ways the layers reach each other; each goes through a named call of the layer
// concerned, never into another layer's controls.
void MainWindow::connectLayers() {
    using pilecalc::app::MainLayer;
    using pilecalc::app::OptimisationLayer;
    using pilecalc::app::ResultsViewer;
    connect(m_mainLayer, &MainLayer::viewRequested, this, &MainWindow::showViewer);
    connect(m_mainLayer, &MainLayer::optimisationRequested, this, &MainWindow::showOptimisation);
    connect(m_mainLayer, &MainLayer::exitRequested, this, &QWidget::close);
    connect(m_mainLayer, &MainLayer::aboutRequested, this, &MainWindow::showAbout);
    connect(m_mainLayer, &MainLayer::pileRecorded, m_viewer, &ResultsViewer::showRecorded);
    // A refused pile stops whoever started the run; the optimisation layer's line says so.
    connect(m_mainLayer, &MainLayer::computeFailed, m_optimisation, &OptimisationLayer::showRunAborted);
    connect(m_optimisation, &OptimisationLayer::backRequested, this, &MainWindow::showMainLayer);
    connect(m_optimisation, &OptimisationLayer::saveRequested, this, &MainWindow::RequestSave);
    connect(m_optimisation, &OptimisationLayer::exportRequested, this, &MainWindow::exportShownList);
    connect(m_viewer, &ResultsViewer::backRequested, this, [this] { showLayer(m_mainLayer); });
    connect(m_viewer, &ResultsViewer::saveRequested, this, &MainWindow::RequestSave);
    connect(m_viewer, &ResultsViewer::printRequested, this, &MainWindow::printViewerPage);
    connect(m_viewer, &ResultsViewer::exportRequested, this, &MainWindow::exportViewerPage);
}

MainWindow::~MainWindow() {
    // The children outlive this destructor by a moment: ~QWidget deletes them after
    // the MainWindow part is gone. An open cell editor commits when it loses focus
    // there, and any handler it reached would run on a half-destroyed window, so
    // every path from a child back into this window is cut first.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
    // The run ends as it should: no snapshot is left to be offered as a crash's.
    m_recovery->remove();
    delete m_aboutWindow;
}

void MainWindow::setClockForTesting(std::function<QDateTime()> clock) { m_state.clock = std::move(clock); }

void MainWindow::setPermissionServiceForTesting(pilecalc::platform::PermissionService* service) {
    m_permissions = service ? service : &pilecalc::platform::permissionService();
}

void MainWindow::FormCreate() {
    m_state.reset();
    m_optimisation->create();
}

void MainWindow::FormClose() {
    // Nothing is saved; the about window goes with the main window.
    if (m_aboutWindow) m_aboutWindow->hide();
}

// Every way of leaving ("退出", the window's close, Alt+F4) comes here. With piles not yet
// saved the window stays and asks first; only "退出" in that question closes it.
void MainWindow::closeEvent(QCloseEvent* event) {
    // A project file with unsaved changes: "保存/不保存/取消" in place of the question below.
    if (!m_projectPath.isEmpty() && !m_leaveConfirmed) {
        if (projectModified()) {
            event->ignore();
            leaveProject();
            return;
        }
    } else if (unsavedTexts() != 0 && !m_leaveConfirmed) {
        event->ignore();
        if (!m_leaveQuestion) {
            m_leaveQuestion = pilecalc::platform::askQuestion(
                this, QStringLiteral("计算结果尚未保存，确定退出吗？"), QStringLiteral("退出"), QStringLiteral("取消"),
                [this](bool leave) {
                    if (!leave) return;
                    m_leaveConfirmed = true;
                    // After the question has gone: closing from inside its own handler
                    // would close the window under the dialog that is being finished.
                    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
                });
        }
        return;
    }
    FormClose();
    m_recovery->remove();  // a clean exit, or "不保存": nothing is left to recover
    event->accept();
    m_leaveConfirmed = false;  // a window shown again asks again
}

void MainWindow::placeLayers() {
    for (ScaledLayer* layer : layers()) {
        if (layer->geometry() != rect()) layer->setGeometry(rect());
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLayers();
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x00, 0xBF, 0xFF));  // deep sky blue
    sky.setColorAt(1, Qt::white);
    painter.fillRect(rect(), sky);
}

void MainWindow::showLayer(QWidget* layer) {
    // Back to the main layer it comes on screen before the other goes; out of it, it goes
    // first. Focus moves between the layers' controls as it always has.
    const bool toMain = layer == m_mainLayer;
    if (toMain) layer->show();
    for (ScaledLayer* other : layers()) {
        if (other != layer && !other->isHidden()) other->hide();
    }
    if (!toMain) layer->show();
}

void MainWindow::showViewer() {
    showLayer(m_viewer);
    m_viewer->refreshTexts();
}

void MainWindow::showOptimisation() {
    showLayer(m_optimisation);
    m_state.optimisationMode = pilecalc::app::OptimisationMode::On;
}

void MainWindow::showAbout() {
    // Parentless, so it is a window of its own; kept for the run and deleted with the
    // main window.
    if (!m_aboutWindow) m_aboutWindow = new AboutWindow();
    const bool alreadyShown = m_aboutWindow->isVisible();
    m_aboutWindow->show();
    if (alreadyShown) m_aboutWindow->raise();  // behind the main window: bring it forward
}

pilecalc::app::ViewerPage MainWindow::viewerPage() const { return m_viewer->viewerPage(); }

bool MainWindow::runCompute() { return m_mainLayer->runCompute(); }
pilecalc::PrecisionMode MainWindow::precisionMode() const { return m_mainLayer->precisionMode(); }
char16_t MainWindow::decimalSeparator() { return pilecalc::app::decimalSeparator(); }

// ---- the design's handlers, each run by the layer that holds its control ----
void MainWindow::cbt_tuichuClick() { m_mainLayer->cbt_tuichuClick(); }
void MainWindow::cbt_YouHuaClick() { m_mainLayer->cbt_YouHuaClick(); }
void MainWindow::cbt_computeClick() { m_mainLayer->cbt_computeClick(); }
void MainWindow::cbe_ddChange() { m_mainLayer->cbe_ddChange(); }
void MainWindow::cbe_hrChange() { m_mainLayer->cbe_hrChange(); }
void MainWindow::edt_frkChange() { m_mainLayer->edt_frkChange(); }
void MainWindow::cbe_zhongfenghuaChange() { m_mainLayer->cbe_zhongfenghuaChange(); }
void MainWindow::ckb_zhongfenghuaChange() { m_mainLayer->ckb_zhongfenghuaChange(); }
void MainWindow::cbe_GamacrChange() { m_mainLayer->cbe_GamacrChange(); }
void MainWindow::cbt_JingDuClick() { m_mainLayer->cbt_JingDuClick(); }
void MainWindow::popbox_jingduChange() { m_mainLayer->popbox_jingduChange(); }
void MainWindow::cbt_CopyRightClick() { m_mainLayer->cbt_CopyRightClick(); }
void MainWindow::cbt_ViewClick() { m_mainLayer->cbt_ViewClick(); }
void MainWindow::cbt_ExitClick() { m_viewer->cbt_ExitClick(); }
void MainWindow::cbt_PageBookClick() { m_viewer->cbt_PageBookClick(); }
void MainWindow::cbt_sanchuClick() { m_viewer->cbt_sanchuClick(); }
void MainWindow::tcb_meoFontSizeChange() { m_viewer->tcb_meoFontSizeChange(); }
void MainWindow::cbt_SaveClick() { m_viewer->cbt_SaveClick(); }
void MainWindow::cbt_PrintClick() { m_viewer->cbt_PrintClick(); }
void MainWindow::cbt_ExportClick() { m_viewer->cbt_ExportClick(); }

void MainWindow::showMainLayer() {
    showLayer(m_mainLayer);
    m_state.optimisationMode = pilecalc::app::OptimisationMode::Off;
}

pilecalc::app::ListColumns MainWindow::listColumns() const { return m_optimisation->listColumns(); }
bool MainWindow::optimisationRunning() const { return m_optimisation->running(); }
void MainWindow::requestOptimisationStop() { m_optimisation->requestStop(); }
const pilecalc::ResultList* MainWindow::shownList(std::u16string* titleWord) const {
    return m_optimisation->shownList(titleWord);
}

void MainWindow::cbt_YHfanhuiClick() { m_optimisation->cbt_YHfanhuiClick(); }
void MainWindow::Grid1_YouhuaxuanxiangSelectCell(int column, int row) {
    m_optimisation->Grid1_YouhuaxuanxiangSelectCell(column, row);
}
void MainWindow::Grid1_YouhuaxuanxiangEditingDone(int column, int row) {
    m_optimisation->Grid1_YouhuaxuanxiangEditingDone(column, row);
}
void MainWindow::cbt_YHcomputeClick() { m_optimisation->cbt_YHcomputeClick(); }
void MainWindow::cbt_YHsaixuanClick() { m_optimisation->cbt_YHsaixuanClick(); }
void MainWindow::Grid2_YouhuajieguoHeaderClick(int column) { m_optimisation->Grid2_YouhuajieguoHeaderClick(column); }
void MainWindow::Grid3_YouhuasaixuanHeaderClick(int column) { m_optimisation->Grid3_YouhuasaixuanHeaderClick(column); }
void MainWindow::Grid2_YouhuajieguoCellDblClick(int column, int row) {
    m_optimisation->Grid2_YouhuajieguoCellDblClick(column, row);
}
void MainWindow::Grid3_YouhuasaixuanCellDblClick(int column, int row) {
    m_optimisation->Grid3_YouhuasaixuanCellDblClick(column, row);
}
void MainWindow::cbt_zhangkaiClick() { m_optimisation->cbt_zhangkaiClick(); }
void MainWindow::cbt_YHsaveClick() { m_optimisation->cbt_YHsaveClick(); }
void MainWindow::cbt_YHexportClick() { m_optimisation->cbt_YHexportClick(); }
void MainWindow::cbt_YHchartClick() { m_optimisation->cbt_YHchartClick(); }
