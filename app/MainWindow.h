// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calculator's one window: a shell around three layers, one shown at a time.
//   MainLayer          (MainFormLayer)   inputs, outputs, the compute operation, the record step
//   OptimisationLayer  (YouHuaFormLayer) ranges grid, batch run, result lists, Qcd chart
//   ResultsViewer      (JieGuo_DocLayer) the calculation book and the summary table
// Each layer builds and owns its controls and holds their handlers; the shell owns the
// layers, the run state they share (app/RunState.h), the permission request before a
// save, the print and export dialogs and the keys, and connects the layers through a few
// named calls (connectLayers). The design's handler names stay public slots here and
// forward to the layer concerned, so code that calls them keeps working.
//
// How a compute runs: the inputs -> pilecalc::readPileCase -> pilecalc::computePile -> the
// outputs at the precision of popbox_jingdu -> outside the optimisation mode, the record
// step into the run's record, which the results viewer shows. The window only moves texts
// between controls and those functions; every figure is computed in engine/ and every
// report line is built in reports/.
//
// docs/architecture.md maps the folders, the libraries and the path of a compute, a batch
// run and a save through the classes; docs/glossary.md explains the design's pinyin names
// (cbt_YHsaixuan, Grid1_Youhuaxuanxiang, lb_shuoming, ...). Every control carries its
// design name as objectName; tests and tools find them with findChild.

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/RunState.h"
#include "app/WindowState.h"
#include "documents/PdfReport.h"
#include "engine/NumberFormat.h"
#include "optimisation/ResultSorting.h"
#include "platform/Permissions.h"
#include "project/Project.h"
#include "reports/ReportInputs.h"
#include "reports/RunRecord.h"

class QAction;
class QLabel;
class QMenu;
class QMessageBox;
class QTimer;
class AboutWindow;

namespace pilecalc {
class ResultList;
}

namespace pilecalc::app {
class MainLayer;
class OptimisationLayer;
class RecoveryStore;
class ResultsViewer;
class ScaledLayer;
}  // namespace pilecalc::app

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- run state, read only ----
    const pilecalc::RunRecord& runRecord() const { return m_state.record; }
    int pileCount() const { return m_state.record.pileCount(); }                     // piles in the book and the table
    int unsavedTexts() const { return m_state.record.unsavedTexts(); }               // 1 book, 2 table, 3 both unsaved
    const pilecalc::Lines& bookLines() const { return m_state.record.bookLines(); }  // meo_jisuanjieguo_Doc
    const pilecalc::Lines& tableLines() const { return m_state.record.tableLines(); }  // meo_jisuanjieguo_Xls
    pilecalc::app::OptimisationMode optimisationMode() const { return m_state.optimisationMode; }
    pilecalc::SortOrder dOrder() const { return m_state.sort.dOrder; }
    pilecalc::SortOrder QcdOrder() const { return m_state.sort.QcdOrder; }
    pilecalc::app::ViewerPage viewerPage() const;
    pilecalc::app::ListColumns listColumns() const;
    // The about window once it has been opened; nullptr before.
    AboutWindow* aboutWindow() const { return m_aboutWindow; }
    // Name of the storage-write permission; the desktop leaves it empty.
    const QString& FPermissionWriteExternalStorage() const { return m_permissionWriteStorage; }

    // ---- hooks for tests and the screenshot tool ----
    void setClockForTesting(std::function<QDateTime()> clock);
    void setPermissionServiceForTesting(pilecalc::platform::PermissionService* service);
    // A platform that asks the user names the storage-write permission.
    void setWritePermissionNameForTesting(const QString& name) { m_permissionWriteStorage = name; }

    // The compute operation with its outcome: true when the pile was computed and shown
    // (and recorded outside optimisation mode), false when a check or the number range
    // refused it. cbt_computeClick runs exactly this.
    bool runCompute();

    // Precision mode selected in popbox_jingdu.
    pilecalc::PrecisionMode precisionMode() const;
    // Decimal separator of the default locale, used for every reading and writing of numbers.
    static char16_t decimalSeparator();

    // True while a batch run computes between the slices that keep the window alive;
    // "停止" (cbt_YHcompute relabelled), Esc or closing the window asks it to stop.
    bool optimisationRunning() const;
    void requestOptimisationStop();

    // ---- print and export (Export.cpp) ----
    // The viewer's page as a print job: the book portrait, the table landscape.
    pilecalc::documents::PrintText viewerPrintText() const;
    // What the export dialogs write once a name is chosen; empty on success, else the
    // reason. The extension decides: .pdf the text on screen, .xlsx the workbook.
    QString exportViewerTo(const QString& path);
    QString exportListTo(const QString& path);
    // The optimisation list on screen (raw or filtered) and its title word; nullptr for none.
    const pilecalc::ResultList* shownList(std::u16string* titleWord = nullptr) const;

    // ---- projects (ProjectActions.cpp) ----
    // The session as a project: the record's piles, the inputs on screen, the ranges grid,
    // the column toggle, the viewer's font size and the project information.
    pilecalc::project::Project currentProject() const;
    // The project's file; empty while the session was never saved as a project.
    QString projectPath() const { return m_projectPath; }
    // The session differs from its project file (or, never saved, from the start state).
    bool projectModified() const;
    const pilecalc::project::ProjectInfo& projectInfo() const { return m_projectInfo; }
    void setProjectInfo(const pilecalc::project::ProjectInfo& info);
    // Opens a project file in place of the session. A file that is refused leaves the
    // window exactly as it was and shows a message naming the file and the reason.
    bool openProjectFile(const QString& path);
    // Writes the session to path, which becomes the project's file; false with the
    // reason shown when the file could not be written.
    bool saveProjectTo(const QString& path);
    // An empty project: no piles, the start inputs, ranges and font size.
    void newProject();
    // The project files opened or saved last, newest first (up to 8).
    QStringList recentProjects() const;
    // The autosave's step, run a moment after each change: the recovery snapshot follows
    // the session while it has unsaved changes and is removed when it has none.
    void autosaveNow();
    pilecalc::app::RecoveryStore& recoveryStore() { return *m_recovery; }
    // Offers the snapshots that runs ended without removing ("恢复"/"放弃"); the window
    // runs it once, when it is first shown.
    void offerRecovery();

    // ---- pile schedules (ScheduleImport.cpp) ----
    // Records every valid row of a schedule file (.xlsx or .csv) as a pile, in order and
    // under its 桩号 where it has one, then shows "导入 n 根桩，m 行有误" with the failing
    // rows. Returns n, or -1 when the file cannot be read (the reason is shown).
    int importScheduleFile(const QString& path);
    // Writes the schedule template workbook; false with the reason shown when it failed.
    bool exportScheduleTemplate(const QString& path);

  public slots:
    // ---- window and main layer ----
    void FormCreate();
    void FormClose();
    void cbt_tuichuClick();
    void cbt_YouHuaClick();
    void cbt_YHfanhuiClick();
    void cbt_computeClick();
    void cbe_ddChange();
    void cbe_hrChange();
    void edt_frkChange();
    void cbe_zhongfenghuaChange();
    void ckb_zhongfenghuaChange();
    void cbe_GamacrChange();
    void cbt_JingDuClick();
    void popbox_jingduChange();
    void cbt_CopyRightClick();
    void cbt_ViewClick();

    // ---- results viewer ----
    void cbt_ExitClick();
    void cbt_PageBookClick();
    void cbt_sanchuClick();
    void tcb_meoFontSizeChange();

    // ---- saving ----
    void cbt_SaveClick();
    void RequestSave();
    void DisplayRationale(QObject* sender, const QStringList& permissions, std::function<void()> proceed);
    void SaveResultFiles(QObject* sender, const QStringList& permissions,
                         const std::vector<pilecalc::platform::PermissionStatus>& grantResults);

    // ---- optimisation layer (app/Optimisation*.cpp) ----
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
    void cbt_YHexportClick();
    void cbt_YHchartClick();

    // ---- print and export (Export.cpp) ----
    void cbt_PrintClick();
    void cbt_ExportClick();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // ---- run state, shared by the layers ----
    pilecalc::app::RunState m_state;
    QString m_permissionWriteStorage;
    QString m_permissionReadStorage;

    // ---- layers ----
    pilecalc::app::MainLayer* m_mainLayer = nullptr;             // MainFormLayer
    pilecalc::app::OptimisationLayer* m_optimisation = nullptr;  // YouHuaFormLayer
    pilecalc::app::ResultsViewer* m_viewer = nullptr;            // JieGuo_DocLayer
    pilecalc::app::ScaledLayer* ComFormLayer = nullptr;

    AboutWindow* m_aboutWindow = nullptr;  // parentless, made on first use, deleted by ~MainWindow

    // Shows one layer; the others are hidden.
    void showLayer(QWidget* layer);
    std::array<pilecalc::app::ScaledLayer*, 4> layers() const;
    void connectLayers();
    // What the layers ask of the shell.
    void showViewer();
    void showOptimisation();
    void showAbout();
    void showMainLayer();
    void printViewerPage();
    void exportViewerPage();
    // Every layer fills the client area (the layers keep their aspect ratio inside it).
    void placeLayers();
    // A transient notice naming the file a save has just written (SaveNotice.cpp).
    void announceSaved(const QString& path);
    // Where the viewer shows the progress of a long export: the save notice's place.
    QLabel* viewerProgressLine();
    void openExportDialog(const QString& baseName, bool list);
    void exportShownList();

    // Leaving with unsaved piles: the open question, and the user's "退出" to it.
    QPointer<QMessageBox> m_leaveQuestion;
    bool m_leaveConfirmed = false;

    pilecalc::platform::PermissionService* m_permissions = nullptr;

    // ---- projects (ProjectActions.cpp) ----
    void buildProjectActions();
    void projectChanged();
    void updateTitle();
    // Puts a project and its replayed record in place of the session.
    void applyProject(const pilecalc::project::Project& project, pilecalc::RunRecord record);
    // Runs `proceed` once the session's unsaved changes are saved or given up
    // ("保存/不保存/取消"); "取消" or a failed save runs nothing.
    void keepOrDiscardChanges(const std::function<void()>& proceed);
    void saveProjectAsDialog(const std::function<void()>& afterSave);
    void openProjectDialog();
    void openProjectInfoDialog();
    void rememberRecent(const QString& path);
    void fillRecentMenu();
    bool projectKey(QKeyEvent* event);
    void leaveProject();

    // ---- pile schedules (ScheduleImport.cpp) ----
    void buildScheduleActions();
    void importScheduleDialog();
    void exportScheduleTemplateDialog();

    QString m_projectPath;
    pilecalc::project::Project m_startProject;     // the session as the window starts
    pilecalc::project::Project m_savedProject;     // the session as its file holds it
    pilecalc::project::Project m_snapshotProject;  // the session as the last snapshot holds it
    pilecalc::project::ProjectInfo m_projectInfo;
    // The decimal separator the record's piles were typed with: an opened project's own.
    char16_t m_pileSeparator = u'.';
    QMenu* m_projectMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QAction* act_NewProject = nullptr;
    QAction* act_OpenProject = nullptr;
    QAction* act_SaveProject = nullptr;
    QAction* act_SaveProjectAs = nullptr;
    QAction* act_RecentProjects = nullptr;
    QAction* act_ProjectInfo = nullptr;
    QAction* act_ImportSchedule = nullptr;
    QAction* act_ExportScheduleTemplate = nullptr;
    QTimer* m_autosaveTimer = nullptr;
    pilecalc::app::RecoveryStore* m_recovery = nullptr;
    bool m_titlePending = false;
    bool m_recoveryOffered = false;
    QPointer<QMessageBox> m_projectQuestion;
};
