// SPDX-License-Identifier: GPL-3.0-or-later
// Projects in the window: the menu of "≡" (new, open, save, save as, recent, information),
// the title with the project's file name and its "*", the leave question for unsaved
// project changes, opening from the command line or a drop, and the autosave that keeps
// a recovery snapshot of unsaved work.
//
// "Unsaved project changes": the session differs from its project file. A session never
// saved as a project has no file to differ from; there the piles not yet saved as text
// files are what the window protects, with the question it has always asked.
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <utility>

#include "app/MainLayer.h"
#include "app/MainWindow.h"
#include "app/OptimisationLayer.h"
#include "app/ProjectInfoDialog.h"
#include "app/ProjectRecovery.h"
#include "app/ResultsViewer.h"
#include "platform/DataFolder.h"
#include "platform/DocumentsFolder.h"
#include "platform/DurableFile.h"
#include "platform/MessageDialog.h"
#include "project/ProjectFile.h"
#include "project/ProjectReplay.h"

using pilecalc::project::Project;

namespace {

const QString kBaseTitle = QStringLiteral("嵌岩桩承载力计算 (JTS167-4-2012)");
const QString kFileFilter = QStringLiteral("嵌岩桩工程 (*.pilecalc)");
constexpr int kRecentLimit = 8;
// The autosave writes within 2 s of a change: one second to let a burst of edits settle,
// the rest for the write on its worker thread.
constexpr int kAutosaveDelayMs = 1000;

QString recentListPath() { return QDir(pilecalc::platform::dataFolder()).filePath(QStringLiteral("recent-projects")); }

bool isProjectFile(const QString& path) { return path.endsWith(QStringLiteral(".pilecalc"), Qt::CaseInsensitive); }

// "保存/不保存/取消" without blocking; answer receives 0, 1 or 2 (Esc and closing: 2).
QMessageBox* askSaveChanges(QWidget* parent, const QString& text, std::function<void(int)> answer) {
    auto* box = new QMessageBox(QMessageBox::Question, pilecalc::platform::programDisplayName(), text,
                                QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("messageDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* save = box->addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box->addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    QObject::connect(box, &QMessageBox::finished, box, [box, save, discard, answer = std::move(answer)](int) {
        answer(box->clickedButton() == save ? 0 : box->clickedButton() == discard ? 1 : 2);
    });
    box->open();
    return box;
}

}  // namespace

void MainWindow::buildProjectActions() {
    m_projectMenu = new QMenu(this);
    m_projectMenu->setObjectName(QStringLiteral("menu_GongCheng"));
    const auto action = [this](const char* name, const QString& text, const QKeySequence& keys) {
        auto* a = m_projectMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        // Shown in the menu; the keys themselves are taken on the main layer (projectKey).
        a->setShortcut(keys);
        return a;
    };
    act_NewProject = action("act_NewProject", QStringLiteral("新建工程"), QKeySequence::New);
    act_OpenProject = action("act_OpenProject", QStringLiteral("打开工程…"), QKeySequence::Open);
    act_SaveProject = action("act_SaveProject", QStringLiteral("保存工程"), QKeySequence::Save);
    act_SaveProjectAs = action("act_SaveProjectAs", QStringLiteral("工程另存为…"), QKeySequence(tr("Ctrl+Shift+S")));
    m_recentMenu = new QMenu(QStringLiteral("最近打开"), m_projectMenu);
    m_recentMenu->setObjectName(QStringLiteral("menu_RecentProjects"));
    act_RecentProjects = m_projectMenu->addMenu(m_recentMenu);
    act_RecentProjects->setObjectName(QStringLiteral("act_RecentProjects"));
    m_projectMenu->addSeparator();
    act_ProjectInfo = action("act_ProjectInfo", QStringLiteral("工程信息…"), QKeySequence());
    buildScheduleActions();
    fillRecentMenu();

    connect(act_NewProject, &QAction::triggered, this, [this] { keepOrDiscardChanges([this] { newProject(); }); });
    connect(act_OpenProject, &QAction::triggered, this,
            [this] { keepOrDiscardChanges([this] { openProjectDialog(); }); });
    connect(act_SaveProject, &QAction::triggered, this, [this] {
        if (m_projectPath.isEmpty()) {
            saveProjectAsDialog({});
        } else {
            saveProjectTo(m_projectPath);
        }
    });
    connect(act_SaveProjectAs, &QAction::triggered, this, [this] { saveProjectAsDialog({}); });
    connect(act_ProjectInfo, &QAction::triggered, this, &MainWindow::openProjectInfoDialog);
    m_mainLayer->setProjectMenu(m_projectMenu);

    m_recovery = new pilecalc::app::RecoveryStore(this);
    m_autosaveTimer = new QTimer(this);
    m_autosaveTimer->setSingleShot(true);
    m_autosaveTimer->setInterval(kAutosaveDelayMs);
    connect(m_autosaveTimer, &QTimer::timeout, this, &MainWindow::autosaveNow);

    using pilecalc::app::MainLayer;
    using pilecalc::app::OptimisationLayer;
    using pilecalc::app::ResultsViewer;
    connect(m_mainLayer, &MainLayer::inputsEdited, this, &MainWindow::projectChanged);
    connect(m_mainLayer, &MainLayer::pileRecorded, this, &MainWindow::projectChanged);
    connect(m_viewer, &ResultsViewer::pileDeleted, this, &MainWindow::projectChanged);
    connect(m_viewer, &ResultsViewer::fontSizeChanged, this, &MainWindow::projectChanged);
    connect(m_optimisation, &OptimisationLayer::projectStateEdited, this, &MainWindow::projectChanged);

    setAcceptDrops(true);
    m_pileSeparator = pilecalc::app::decimalSeparator();
    m_startProject = currentProject();
    m_savedProject = m_startProject;
}

Project MainWindow::currentProject() const {
    Project p;
    pilecalc::project::takePiles(m_state.record, p);
    p.screenInputs = m_mainLayer->inputTexts();
    p.screenMode = m_mainLayer->precisionMode();
    p.ranges = m_optimisation->rangesCells();
    p.listColumnsExpanded = m_optimisation->listColumns() == pilecalc::app::ListColumns::Expanded;
    p.fontSize = m_viewer->memoFontSize();
    p.info = m_projectInfo;
    // Piles typed under another separator keep theirs: their texts read only with it.
    p.decimalSeparator = p.piles.empty() ? pilecalc::app::decimalSeparator() : m_pileSeparator;
    return p;
}

bool MainWindow::projectModified() const { return !(currentProject() == m_savedProject); }

void MainWindow::setProjectInfo(const pilecalc::project::ProjectInfo& info) {
    if (info == m_projectInfo) return;
    m_projectInfo = info;
    projectChanged();
}

void MainWindow::projectChanged() {
    if (!m_titlePending) {
        m_titlePending = true;
        QTimer::singleShot(0, this, [this] {
            m_titlePending = false;
            updateTitle();
        });
    }
    if (m_autosaveTimer && !m_autosaveTimer->isActive()) m_autosaveTimer->start();
}

// A session never saved as a project keeps the program's own title.
void MainWindow::updateTitle() {
    if (m_projectPath.isEmpty()) {
        setWindowTitle(kBaseTitle);
        return;
    }
    const QString mark = projectModified() ? QStringLiteral("*") : QString();
    setWindowTitle(QFileInfo(m_projectPath).fileName() + mark + QStringLiteral(" - ") + kBaseTitle);
}

void MainWindow::applyProject(const Project& project, pilecalc::RunRecord record) {
    m_state.record = std::move(record);
    m_mainLayer->setInputs(project.screenInputs, project.screenMode);
    m_optimisation->setRangesCells(project.ranges);
    m_optimisation->setListColumns(project.listColumnsExpanded ? pilecalc::app::ListColumns::Expanded
                                                               : pilecalc::app::ListColumns::Folded);
    m_viewer->setMemoFontSize(project.fontSize);
    m_viewer->showRecord();
    m_projectInfo = project.info;
    m_pileSeparator = project.piles.empty() ? pilecalc::app::decimalSeparator() : project.decimalSeparator;
}

bool MainWindow::openProjectFile(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    const auto refuse = [this, &shown](const QString& reason) {
        pilecalc::platform::showMessage(this, QStringLiteral("无法打开工程文件“%1”：%2").arg(shown, reason));
        return false;
    };
    // Everything is read and computed before the window changes at all.
    const pilecalc::project::ProjectParse parse = pilecalc::project::readProjectFile(path);
    if (!parse.project) return refuse(parse.error);
    pilecalc::project::Replay replay = pilecalc::project::replayPiles(*parse.project);
    if (!replay.record) return refuse(replay.error);

    applyProject(*parse.project, std::move(*replay.record));
    m_projectPath = QFileInfo(path).absoluteFilePath();
    m_savedProject = currentProject();
    rememberRecent(m_projectPath);
    updateTitle();
    autosaveNow();
    return true;
}

bool MainWindow::saveProjectTo(const QString& path) {
    const Project project = currentProject();
    const QByteArray bytes = pilecalc::project::writeProject(project);
    pilecalc::platform::DurableFile file;
    const bool ok =
        file.open(path) && file.write(bytes.constData(), static_cast<std::size_t>(bytes.size())) && file.commit();
    if (!ok) {
        pilecalc::platform::showMessage(
            this, QStringLiteral("无法保存工程文件“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    m_projectPath = QFileInfo(path).absoluteFilePath();
    m_savedProject = project;
    rememberRecent(m_projectPath);
    updateTitle();
    autosaveNow();  // nothing unsaved now: the snapshot goes
    return true;
}

void MainWindow::newProject() {
    // The start state, with the record emptied as at start-up.
    applyProject(m_startProject, pilecalc::RunRecord{});
    m_projectPath.clear();
    m_savedProject = currentProject();
    updateTitle();
    autosaveNow();
}

// The file dialogs do not block: the window goes on (a test, a timer) while they are open.
void MainWindow::saveProjectAsDialog(const std::function<void()>& afterSave) {
    QString suggestion = QString::fromStdU16String(m_projectInfo.name);
    if (suggestion.isEmpty()) suggestion = QStringLiteral("未命名工程");
    const QString folder =
        m_projectPath.isEmpty() ? pilecalc::platform::documentsFolder() : QFileInfo(m_projectPath).absolutePath();
    auto* dialog = new QFileDialog(this, QStringLiteral("工程另存为"),
                                   QDir(folder).filePath(suggestion + QStringLiteral(".pilecalc")), kFileFilter);
    dialog->setObjectName(QStringLiteral("dlg_SaveProjectAs"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("pilecalc"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this, afterSave](const QString& path) {
        if (saveProjectTo(path) && afterSave) afterSave();
    });
    dialog->open();
}

void MainWindow::openProjectDialog() {
    const QString folder =
        m_projectPath.isEmpty() ? pilecalc::platform::documentsFolder() : QFileInfo(m_projectPath).absolutePath();
    auto* dialog = new QFileDialog(this, QStringLiteral("打开工程"), folder, kFileFilter);
    dialog->setObjectName(QStringLiteral("dlg_OpenProject"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { openProjectFile(path); });
    dialog->open();
}

void MainWindow::openProjectInfoDialog() {
    auto* dialog = new pilecalc::app::ProjectInfoDialog(m_projectInfo, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { setProjectInfo(dialog->info()); });
    dialog->open();
}

void MainWindow::keepOrDiscardChanges(const std::function<void()>& proceed) {
    if (m_projectQuestion) return;
    // A session with nothing to lose, or one never saved whose piles are all in text files.
    const bool untitled = m_projectPath.isEmpty();
    if (!projectModified() || (untitled && m_state.record.pileCount() == 0)) {
        proceed();
        return;
    }
    const QString name = untitled ? QStringLiteral("未命名工程") : QFileInfo(m_projectPath).fileName();
    m_projectQuestion = askSaveChanges(
        this, QStringLiteral("工程“%1”有未保存的修改，是否保存？").arg(name), [this, proceed](int answer) {
            if (answer == 2) return;
            if (answer == 0 && m_projectPath.isEmpty()) {
                // Saved under the name chosen, then on.
                QTimer::singleShot(0, this, [this, proceed] { saveProjectAsDialog(proceed); });
                return;
            }
            if (answer == 0 && !saveProjectTo(m_projectPath)) return;
            // After the question has gone: what follows may open dialogs.
            QTimer::singleShot(0, this, proceed);
        });
}

// The leave question for a project with unsaved changes. The answer closes the window
// (after "保存" only when the file was written) or keeps it.
void MainWindow::leaveProject() {
    if (m_projectQuestion) return;
    m_projectQuestion = askSaveChanges(
        this, QStringLiteral("工程“%1”有未保存的修改，是否保存？").arg(QFileInfo(m_projectPath).fileName()),
        [this](int answer) {
            if (answer == 2) return;
            if (answer == 0 && !saveProjectTo(m_projectPath)) return;
            m_leaveConfirmed = true;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        });
}

void MainWindow::autosaveNow() {
    if (m_autosaveTimer) m_autosaveTimer->stop();
    Project project = currentProject();
    if (project == m_savedProject) {
        if (m_recovery->hasSnapshot()) m_recovery->remove();
        m_snapshotProject = {};
        return;
    }
    if (m_recovery->hasSnapshot() && project == m_snapshotProject) return;
    m_snapshotProject = project;
    m_recovery->write(std::move(project), m_projectPath);
}

void MainWindow::offerRecovery() {
    const QStringList orphans = m_recovery->claimOrphans();
    if (orphans.isEmpty()) return;
    // The newest snapshot is offered; older ones of the same kind go with the answer.
    const QString newest = orphans.front();
    pilecalc::platform::askQuestion(
        this, QStringLiteral("上次运行意外结束，是否恢复未保存的工作？"), QStringLiteral("恢复"),
        QStringLiteral("放弃"), [this, orphans, newest](bool recover) {
            if (recover) {
                const pilecalc::project::ProjectParse parse = pilecalc::project::readProjectFile(newest);
                pilecalc::project::Replay replay;
                if (parse.project) replay = pilecalc::project::replayPiles(*parse.project);
                if (!parse.project || !replay.record) {
                    // Kept for a later look: a snapshot that cannot be read is not thrown away.
                    pilecalc::platform::showMessage(
                        this, QStringLiteral("无法恢复“%1”：%2")
                                  .arg(QDir::toNativeSeparators(newest), parse.project ? replay.error : parse.error));
                    return;
                }
                applyProject(*parse.project, std::move(*replay.record));
                m_projectPath = parse.extras.projectPath;
                // The project's file as it is on disk decides what counts as unsaved.
                const pilecalc::project::ProjectParse onDisk = m_projectPath.isEmpty()
                                                                   ? pilecalc::project::ProjectParse{}
                                                                   : pilecalc::project::readProjectFile(m_projectPath);
                m_savedProject = onDisk.project ? *onDisk.project : m_startProject;
                updateTitle();
            }
            for (const QString& snapshot : orphans) m_recovery->discardOrphan(snapshot);
            autosaveNow();
        });
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_recoveryOffered) return;
    m_recoveryOffered = true;
    QTimer::singleShot(0, this, &MainWindow::offerRecovery);
}

QStringList MainWindow::recentProjects() const {
    QFile file(recentListPath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024) return {};
    QStringList paths = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (paths.size() > kRecentLimit) paths = paths.mid(0, kRecentLimit);
    return paths;
}

void MainWindow::rememberRecent(const QString& path) {
    QStringList paths = recentProjects();
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > kRecentLimit) paths.removeLast();
    if (!QDir().mkpath(pilecalc::platform::dataFolder())) return;
    QSaveFile file(recentListPath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(paths.join(u'\n').toUtf8());
        file.commit();
    }
    fillRecentMenu();
}

void MainWindow::fillRecentMenu() {
    m_recentMenu->clear();
    const QStringList paths = recentProjects();
    for (const QString& path : paths) {
        QAction* entry = m_recentMenu->addAction(QDir::toNativeSeparators(path));
        connect(entry, &QAction::triggered, this,
                [this, path] { keepOrDiscardChanges([this, path] { openProjectFile(path); }); });
    }
    act_RecentProjects->setEnabled(!paths.isEmpty());
}

// Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+Shift+S on the main layer; the other layers keep
// their own Ctrl+S.
bool MainWindow::projectKey(QKeyEvent* event) {
    if (m_mainLayer->isHidden()) return false;
    if (event->matches(QKeySequence::New)) {
        act_NewProject->trigger();
    } else if (event->matches(QKeySequence::Open)) {
        act_OpenProject->trigger();
    } else if (event->matches(QKeySequence::Save)) {
        act_SaveProject->trigger();
    } else if (event->key() == Qt::Key_S && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        act_SaveProjectAs->trigger();
    } else {
        return false;
    }
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile() && isProjectFile(urls.front().toLocalFile())) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return;
    const QString path = urls.front().toLocalFile();
    event->acceptProposedAction();
    keepOrDiscardChanges([this, path] { openProjectFile(path); });
}
