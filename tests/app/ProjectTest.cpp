// SPDX-License-Identifier: GPL-3.0-or-later
// Projects in the window: the "≡" menu and its actions, a project saved and opened in a
// fresh window giving back the same book and table lines, inputs, ranges, column toggle,
// font size and information; bad files refused with the window left exactly as it was;
// the title's file name and "*"; the leave question "保存/不保存/取消"; the autosave's
// recovery snapshot and the recovery offered for a snapshot that a dead run left.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <csignal>

#include "AppTests.h"
#include "ProjectTestKit.h"
#include "WindowFixture.h"
#include "app/ProjectInfoDialog.h"
#include "app/ProjectRecovery.h"
#include "platform/DataFolder.h"
#include "project/ProjectFile.h"

using pilecalc::test::Seen;
using pilecalc::test::seen;

namespace {

// Gathers the message boxes now on screen. The window's questions and errors show as top-level
// boxes, so they are found among the application's top-level widgets. Hidden boxes are skipped, so
// a box already answered and closed is not counted again.
QList<QMessageBox*> openBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) boxes << box;
    }
    return boxes;
}

// Clicks the button whose text matches exactly, in the one visible box. It needs exactly one box,
// because with two there is no telling which question is being answered. processEvents runs what
// the click sets off before the caller checks, such as the window closing or the file being
// written.
void answer(const QString& button) {
    const QList<QMessageBox*> boxes = openBoxes();
    // QVERIFY and QFAIL leave only this helper. The failure is recorded, but the caller carries on
    // to its next check.
    QVERIFY(boxes.size() == 1);
    for (QAbstractButton* b : boxes[0]->buttons()) {
        if (b->text() == button) {
            b->click();
            QApplication::processEvents();
            return;
        }
    }
    QFAIL(qPrintable("no button " + button));
}

}  // namespace

// All the tests share one QTemporaryDir for the life of the object, so each test uses file names
// of its own. Data-driven rows add their data tag to a name when a row must not meet another row's
// file.
class ProjectTest : public QObject {
    Q_OBJECT
    PILECALC_WINDOW_FIXTURE

    QTemporaryDir files;
    // Gives three piles and the project information named 某港区5号泊位. Later checks count on this: one
    // more compute makes four piles, and the process stage's two imported piles make five.
    void buildSession(MainWindow& win) { pilecalc::test::buildProjectSession(fixture, win); }

  private slots:
    // Each test gets a newly started window. The wait for exposure lets geometry from mapTo and
    // key clicks reach a window that is really on screen.
    void init() {
        fixture.start();
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
    }
    void cleanup() { PILECALC_FINISH_WINDOW_TEST(); }

    // Checks that the project button is "≡" with the tooltip 工程 on the main layer. Each of the six
    // actions must have its object name, text and shortcut. Clicking the button must open the
    // menu_GongCheng popup.
    void projectButtonOpensTheActions() {
        auto* button = w().findChild<QPushButton*>("cbt_GongCheng");
        QVERIFY(button);
        QCOMPARE(button->text(), QString("≡"));
        QCOMPARE(button->toolTip(), QString("工程"));
        QCOMPARE(button->parentWidget()->objectName(), QString("MainFormLayer"));
        // Top left, clear of the title and of every other control of the main layer.
        const QRect place(button->mapTo(&w(), QPoint()), button->size());
        // Placement in numbers: the button's right edge lies in the left quarter of the window,
        // and its bottom is above 40 px.
        QVERIFY(place.right() < w().width() / 4 && place.bottom() < 40);
        // Only direct children of the main layer are checked. Hidden ones take no room on screen,
        // so they are skipped.
        for (QWidget* other : button->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == button || other->isHidden()) continue;
            QVERIFY2(!QRect(other->mapTo(&w(), QPoint()), other->size()).intersects(place),
                     qPrintable(other->objectName()));
        }
        // An empty QKeySequence means the action has no shortcut. 最近打开 instead carries a submenu,
        // which is checked just after the table.
        const struct {
            const char* name;
            const char* text;
            QKeySequence keys;
        } actions[] = {{"act_NewProject", "新建工程", QKeySequence::New},
                       {"act_OpenProject", "打开工程…", QKeySequence::Open},
                       {"act_SaveProject", "保存工程", QKeySequence::Save},
                       {"act_SaveProjectAs", "工程另存为…", QKeySequence("Ctrl+Shift+S")},
                       {"act_RecentProjects", "最近打开", QKeySequence()},
                       {"act_ProjectInfo", "工程信息…", QKeySequence()}};
        for (const auto& a : actions) {
            auto* action = w().findChild<QAction*>(a.name);
            QVERIFY2(action, a.name);
            QCOMPARE(action->text(), QString(a.text));
            QCOMPARE(action->shortcut(), a.keys);
        }
        QVERIFY(w().findChild<QAction*>("act_RecentProjects")->menu());
        // The popup opens through the event loop, hence QTRY. It is hidden again so it does not
        // outlive the test.
        button->click();
        auto* menu = w().findChild<QMenu*>("menu_GongCheng");
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    }

    // Round trip inside one process. Save, close the window, start a new one, open the file, then
    // compare every visible part and the raw book and table lines.
    void savedProjectOpensInAFreshWindowAsItWas() {
        buildSession(w());
        const QString path = files.filePath("港区.pilecalc");
        QVERIFY(w().saveProjectTo(path));
        const Seen before = seen(w());
        // Saving puts the bare file name in the title, with no "*".
        QCOMPARE(before.title, QString("港区.pilecalc - 嵌岩桩承载力计算 (JTS167-4-2012)"));
        const auto info = w().projectInfo();
        // The raw lines are kept apart from Seen, so a difference in the stored lines shows even
        // where the displayed texts agree.
        const auto lines = std::make_pair(w().bookLines(), w().tableLines());

        // finish then start throws the window away, so nothing from the first session survives in
        // memory.
        fixture.finish();
        fixture.start();
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        QVERIFY(w().openProjectFile(path));
        QCOMPARE(w().bookLines(), lines.first);
        QCOMPARE(w().tableLines(), lines.second);
        const Seen after = seen(w());
        QCOMPARE(after.book, before.book);
        QCOMPARE(after.table, before.table);
        QCOMPARE(after.ranges, before.ranges);
        QVERIFY(after == before);
        QVERIFY(w().projectInfo() == info);
        // The viewer shows the reopened texts once it comes on screen.
        w().cbt_ViewClick();
        QCOMPARE(ui(w()).meo_jisuanjieguo_Doc->toPlainText(), before.book);
        QCOMPARE(ui(w()).meo_jisuanjieguo_Xls->toPlainText(), before.table);
        w().cbt_ExitClick();
        // An opened project counts as unmodified and goes to the front of the recent list as an
        // absolute path.
        QVERIFY(!w().projectModified());
        QCOMPARE(w().recentProjects().value(0), QFileInfo(path).absoluteFilePath());

        // The next pile follows on: ZH4, recorded as ever.
        QVERIFY(w().runCompute());
        // Three piles were reopened, so this compute makes the fourth. The book grows past its
        // reopened length, and the title gains "*" once its update has run.
        QCOMPARE(w().pileCount(), 4);
        QVERIFY(w().bookLines().size() > lines.first.size());
        QTRY_COMPARE(w().windowTitle(), QString("港区.pilecalc* - 嵌岩桩承载力计算 (JTS167-4-2012)"));
    }

    // The same round trip through two processes: one builds the session (piles imported
    // under their 桩号 included), saves it and ends; a new one opens the file.
    void savedProjectOpensInANewProcessAsItWas() {
        // Each stage runs this same test program in a child process, with the stage class and
        // function as arguments. PILECALC_STAGE_DIR stops those stages from skipping.
        const QString folder = files.filePath("round-trip");
        QVERIFY(QDir().mkpath(folder));
        const auto stage = [&](const char* function) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("PILECALC_STAGE_DIR", folder);
            // HOME and XDG_DATA_HOME point into the temporary folder, so the child's recent list
            // and data folder stay there and do not reach the user's own.
            env.insert("HOME", folder + "/home");
            env.insert("XDG_DATA_HOME", folder + "/home/data");
            QProcess child;
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {"ProjectProcessStages", function});
            // The lambda returns an empty string on success. On a timeout, a crash or a non-zero
            // exit it returns the child's merged output, which becomes the failure message.
            const bool done = child.waitForFinished(60000);
            const QByteArray output = child.readAll();
            return done && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                       ? QString()
                       : QString::fromUtf8(output);
        };
        // A missing or unreadable file gives an empty object, which the emptiness check of
        // saved.json then reports.
        const auto state = [&](const char* name) {
            QFile file(folder + "/" + name);
            return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
        };
        // The order is required, since openSaved opens the file that saveSession wrote into the
        // shared folder.
        QString failure = stage("saveSession");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        failure = stage("openSaved");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        const QJsonObject saved = state("saved.json");
        QJsonObject opened = state("opened.json");
        QVERIFY(!saved.isEmpty());
        // take removes "modified" so the rest of the two objects can be compared. The default true
        // makes a missing key fail the comparison too.
        QCOMPARE(opened.take("modified").toBool(true), false);
        const Seen before = pilecalc::test::seenFromJson(saved);
        const Seen after = pilecalc::test::seenFromJson(opened);
        // Five piles: the three of the session plus the two imported from the schedule.
        QCOMPARE(before.pileCount, 5);
        // The imported pile is numbered by its 桩号 column, not by ZH numbering.
        QVERIFY(before.book.contains("1.基桩编号: 西-2"));
        QCOMPARE(after.book, before.book);
        QCOMPARE(after.table, before.table);
        QCOMPARE(after.ranges, before.ranges);
        QVERIFY(after == before);
        QCOMPARE(opened["info"].toObject(), saved["info"].toObject());
        QCOMPARE(saved["info"].toObject()["name"].toString(), QString("某港区5号泊位"));
    }

    // A save that cannot be written says why and changes nothing: the project stays with
    // its file, which keeps its bytes, and the changes stay unsaved (and in the snapshot).
    void failedSaveKeepsTheProjectAndItsFile_data() {
        // Two ways a save can fail: the target folder is missing, or a directory stands where the
        // file should be.
        QTest::addColumn<QString>("target");
        QTest::newRow("folder that does not exist") << "无此目录/港区.pilecalc";
        QTest::newRow("a folder in the file's place") << "占位目录.pilecalc";
    }
    void failedSaveKeepsTheProjectAndItsFile() {
        QFETCH(QString, target);
        // The placeholder directory is made on every row. mkpath succeeds when it already exists.
        QVERIFY(QDir().mkpath(files.filePath("占位目录.pilecalc")));
        const QString path = files.filePath("已保存.pilecalc");
        QVERIFY(w().runCompute());
        QVERIFY(w().saveProjectTo(path));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        saved.close();
        // A change after the save marks the project modified, so the test can check that a failed
        // save keeps that state.
        QVERIFY(w().runCompute());
        QTRY_COMPARE(w().windowTitle(), QString("已保存.pilecalc* - 嵌岩桩承载力计算 (JTS167-4-2012)"));

        const QString bad = files.filePath(target);
        QVERIFY(!w().saveProjectTo(bad));
        const QString message = pilecalc::test::WindowFixture::takeDialog();
        // The message must begin with the target in native separators. It must also be longer than
        // that prefix, so a reason follows the "：".
        QVERIFY2(message.startsWith("无法保存工程文件“" + QDir::toNativeSeparators(bad) + "”："), qPrintable(message));
        QVERIFY2(message.size() > QString("无法保存工程文件“" + QDir::toNativeSeparators(bad) + "”：").size(),
                 "the reason is given");
        // Nothing moves to the failed target: not the path, the modified flag, the title, the old
        // file's bytes or the recent list's front entry. No file appears at the bad path.
        QCOMPARE(w().projectPath(), QFileInfo(path).absoluteFilePath());
        QVERIFY(w().projectModified());
        QCOMPARE(w().windowTitle(), QString("已保存.pilecalc* - 嵌岩桩承载力计算 (JTS167-4-2012)"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), bytes);
        QVERIFY(!QFileInfo(bad).isFile());
        QCOMPARE(w().recentProjects().value(0), QFileInfo(path).absoluteFilePath());
        // autosaveNow forces a snapshot. The snapshot is written out of line, hence QTRY.
        w().autosaveNow();
        QTRY_VERIFY(w().recoveryStore().hasSnapshot());
    }

    // Builds one valid two-pile project, then damages it in different ways. Each row pairs the
    // file bytes with a phrase the error message must contain.
    void badFilesLeaveTheWindowAsItWas_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        pilecalc::project::Project good;
        good.piles.push_back(
            {{u"1000", u"1.0d", u"25", u"0.70", u"1.80", true}, pilecalc::PrecisionMode::WholeUnits, u"ZH1", u"t"});
        good.piles.push_back(
            {{u"1000", u"1.0d", u"25", u"0.70", u"1.80", true}, pilecalc::PrecisionMode::WholeUnits, u"ZH2", u"t"});
        const QByteArray bytes = pilecalc::project::writeProject(good);
        QJsonObject newer = QJsonDocument::fromJson(bytes).object();
        newer["version"] = 2;
        pilecalc::project::Project failing = good;
        // The second pile's d becomes the one-character string "0". The message must name that
        // pile by position and id: 第 2 根桩（ZH2）.
        failing.piles[1].inputs.d.assign(1, u'0');
        // Dropping the last 40 bytes leaves the JSON unfinished.
        QTest::newRow("truncated") << bytes.left(bytes.size() - 40) << "文件不完整或已损坏";
        QTest::newRow("malformed") << QByteArray("{\"format\": pilecalc}") << "文件不完整或已损坏";
        QTest::newRow("wrong type") << QByteArray("{\"format\": \"something-else\", \"version\": 1}")
                                    << "不是嵌岩桩工程文件";
        // Empty bytes mark this row. The test then grows the file to one byte over kMaxFileBytes
        // instead of writing content.
        QTest::newRow("oversized") << QByteArray() << "文件大于 100 MB";
        QTest::newRow("newer version") << QJsonDocument(newer).toJson() << "较新版本";
        QTest::newRow("a pile failing its check")
            << pilecalc::project::writeProject(failing) << "第 2 根桩（ZH2）：桩身直径数据有错";
    }
    void badFilesLeaveTheWindowAsItWas() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        buildSession(w());
        const QString saved = files.filePath("saved.pilecalc");
        QVERIFY(w().saveProjectTo(saved));
        // Unsaved edits on top of the saved project. The check then covers that a refused file
        // discards these edits too.
        fixture.enterInputs("1400", "2.5d", "30", false, "0.80", "1.70");  // unsaved changes too
        // Lets the title update with its "*" before the state is captured.
        QApplication::processEvents();                                     // the title's "*"
        const Seen before = seen(w());
        QVERIFY(before.title.startsWith("saved.pilecalc*"));
        const auto project = w().currentProject();

        // The data tag in the name gives each row a file of its own.
        const QString bad = files.filePath(QString("bad %1.pilecalc").arg(QTest::currentDataTag()));
        {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (bytes.isEmpty()) {
                QVERIFY(f.resize(pilecalc::project::kMaxFileBytes + 1));
            } else {
                f.write(bytes);
            }
        }
        QVERIFY(!w().openProjectFile(bad));
        const QString message = fixture.takeDialog();
        // The message equals the prefix plus whatever follows its first "：". In effect it must
        // begin with 无法打开工程文件“path”：.
        QCOMPARE(message,
                 QString("无法打开工程文件“%1”：").arg(QDir::toNativeSeparators(bad)) + message.section("：", 1));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QApplication::processEvents();
        // The window, the project in memory and the project path must all match what they were
        // before the attempt.
        QVERIFY(seen(w()) == before);
        QVERIFY(w().currentProject() == project);
        QCOMPARE(w().projectPath(), QFileInfo(saved).absoluteFilePath());
    }

    // Closing with changes asks 保存/不保存/取消. Cancel keeps the window and its piles. Save writes the
    // file and closes. Don't-save closes, leaves the file as it was and removes the recovery
    // snapshot.
    void leavingAProjectWithChangesAsksSaveDiscardCancel() {
        fixture.enterInputs("1200", "1.0d", "25", true, "0.70", "1.80");
        QVERIFY(w().runCompute());
        const QString path = files.filePath("leave.pilecalc");
        QVERIFY(w().saveProjectTo(path));
        QCOMPARE(w().unsavedTexts(), 3);  // the text files were never written: the project holds the piles
        w().close();                      // nothing changed since the save: no question
        QVERIFY(!w().isVisible());

        // The window object survives close and is shown again for the next round.
        w().show();
        QVERIFY(w().runCompute());  // a second pile
        w().close();
        QList<QMessageBox*> boxes = openBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0]->text(), QString("工程“leave.pilecalc”有未保存的修改，是否保存？"));
        QStringList buttons;
        for (QAbstractButton* b : boxes[0]->buttons()) buttons << b->text();
        // Sorting makes the comparison independent of the order in which the box lays out its
        // buttons.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"不保存", "保存", "取消"}));
        answer("取消");
        // After 取消 the window stays open with both piles.
        QVERIFY(w().isVisible());
        QCOMPARE(w().pileCount(), 2);

        w().close();
        answer("保存");
        QTRY_VERIFY(!w().isVisible());
        // 保存 wrote both piles to the file before the window closed.
        const auto reread = pilecalc::project::readProjectFile(path);
        QVERIFY(reread.project);
        QCOMPARE(reread.project->piles.size(), std::size_t(2));

        w().show();
        QVERIFY(w().runCompute());
        // The snapshot is forced and its write awaited, so it certainly exists before 不保存 removes
        // it.
        w().autosaveNow();
        w().recoveryStore().waitForWrites();
        const QString snapshot = w().recoveryStore().snapshotPath();
        QVERIFY(QFile::exists(snapshot));
        w().close();
        answer("不保存");
        QTRY_VERIFY(!w().isVisible());
        QVERIFY(!QFile::exists(snapshot));
        // The third pile was never saved, so the file still holds two piles.
        QCOMPARE(pilecalc::project::readProjectFile(path).project->piles.size(), std::size_t(2));
    }

    // On the main layer Ctrl+S saves to the project's file. On the viewer it saves the shown text
    // into the documents folder instead.
    void ctrlSOnTheMainLayerSavesTheProject() {
        const QString path = files.filePath("keys.pilecalc");
        QVERIFY(w().saveProjectTo(path));
        QVERIFY(w().runCompute());
        QVERIFY(w().projectModified());
        // The project already has a path, so Ctrl+S writes there without asking. The file then
        // holds the one computed pile.
        QTest::keyClick(&w(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!w().projectModified());
        QCOMPARE(pilecalc::project::readProjectFile(path).project->piles.size(), std::size_t(1));
        // On the viewer Ctrl+S saves the text on screen, as before, and not the project.
        w().cbt_ViewClick();
        QTest::keyClick(&w(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(QDir(fixture.documents()).filePath("嵌岩桩计算书(依据JTS167-4-2012)_文本.txt")));
    }

    // The snapshot lives in the recovery folder under the fixture's data folder. Each change must
    // write it within 2000 ms, and a project save removes it.
    void autosaveKeepsASnapshotWithinTwoSecondsOfAChange() {
        const QString folder = pilecalc::app::RecoveryStore::recoveryFolder();
        // The recovery folder must lie under the fixture's data folder, so the test never touches
        // a real user's recovery folder.
        QVERIFY(folder.startsWith(fixture.dataFolder()));
        const QString snapshot = w().recoveryStore().snapshotPath();
        QVERIFY(!QFile::exists(snapshot));
        QVERIFY(w().runCompute());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(snapshot), 2000);
        const auto parse = pilecalc::project::readProjectFile(snapshot);
        QVERIFY(parse.project);
        QCOMPARE(parse.project->piles.size(), std::size_t(1));
        // A delete is a change too: the snapshot follows it.
        w().cbt_ViewClick();
        QVERIFY(w().runCompute());
        // The snapshot is read again on each poll until it shows the second pile.
        QTRY_VERIFY_WITH_TIMEOUT(pilecalc::project::readProjectFile(snapshot).project->piles.size() == 2, 2000);
        // Saved as a project there is nothing to recover: the snapshot goes.
        QVERIFY(w().saveProjectTo(files.filePath("auto.pilecalc")));
        // Removal may still be queued behind a write, so the test waits for the store's writes
        // before checking that the file is gone.
        w().recoveryStore().waitForWrites();
        QVERIFY(!QFile::exists(snapshot));
        // A range cell is a change.
        ui(w()).Grid1_Youhuaxuanxiang->item(1, 2)->setText("4.0d");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(snapshot), 2000);
    }

    // Each row is named after the button it clicks: 恢复 restores, 放弃 discards.
    void recoveryIsOfferedForASnapshotThatADeadRunLeft_data() {
        QTest::addColumn<bool>("recover");
        QTest::newRow("恢复") << true;
        QTest::newRow("放弃") << false;
    }
    // A snapshot copied into the recovery folder of a new start, under a name the running window
    // does not own, must be offered once. 恢复 brings back the lost session. 放弃 leaves a fresh
    // window. Either way the file is removed.
    void recoveryIsOfferedForASnapshotThatADeadRunLeft() {
        QFETCH(bool, recover);
        // A session of another window, whose snapshot is left as a crash leaves it.
        buildSession(w());
        const Seen lost = seen(w());
        w().autosaveNow();
        w().recoveryStore().waitForWrites();
        const QString left = QDir(pilecalc::app::RecoveryStore::recoveryFolder()).filePath("4000000-1-1.pilecalc");
        // The running window's snapshot is copied under a second name, so it does not belong to
        // the running window.
        QVERIFY(QFile::copy(w().recoveryStore().snapshotPath(), left));
        // A copy outside the data folder lets it be placed into the next start's folder.
        const QString kept = files.filePath(QString("left-%1.pilecalc").arg(QTest::currentDataTag()));
        QVERIFY(QFile::copy(left, kept));
        fixture.finish();

        // The next start, with that data folder.
        fixture.start();
        // Each row gets its own data folder, so rows never see each other's snapshots. The folder
        // is set after start but before show, and the question comes only once the window is
        // shown.
        pilecalc::platform::setDataFolderForTesting(files.filePath(QString("data-%1").arg(QTest::currentDataTag())));
        QVERIFY(QDir().mkpath(pilecalc::app::RecoveryStore::recoveryFolder()));
        QVERIFY(
            QFile::copy(kept, QDir(pilecalc::app::RecoveryStore::recoveryFolder()).filePath("4000000-1-1.pilecalc")));
        // The state before any answer, which 放弃 must leave unchanged.
        const Seen fresh = seen(w());
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        // The question comes after the window is exposed, hence QTRY.
        QTRY_COMPARE(openBoxes().size(), 1);
        QCOMPARE(openBoxes()[0]->text(), QString("上次运行意外结束，是否恢复未保存的工作？"));
        answer(recover ? "恢复" : "放弃");
        const Seen now = seen(w());
        if (recover) {
            QCOMPARE(now.book, lost.book);
            QCOMPARE(now.table, lost.table);
            QCOMPARE(now.ranges, lost.ranges);
            QCOMPARE(now.d, lost.d);
            QCOMPARE(now.toggle, lost.toggle);
            QCOMPARE(now.fontSize, lost.fontSize);
            QCOMPARE(now.pileCount, lost.pileCount);
            w().cbt_ViewClick();
            QCOMPARE(ui(w()).meo_jisuanjieguo_Xls->toPlainText(), lost.table);
            // Project information comes back with the snapshot.
            QVERIFY(w().projectInfo().name == u"某港区5号泊位");
        } else {
            QVERIFY(now == fresh);
        }
        // Offered once: the left snapshot is gone either way.
        QVERIFY(!QFile::exists(QDir(pilecalc::app::RecoveryStore::recoveryFolder()).filePath("4000000-1-1.pilecalc")));
    }

    // The first text line of a page-one PDF must gain the project name in front once a name is
    // set.
    void printedPagesCarryTheProjectName() {
        QVERIFY(w().runCompute());
        w().cbt_ViewClick();
        const QString plain = files.filePath("plain.pdf");
        // An empty string from exportViewerTo means the export succeeded.
        QCOMPARE(w().exportViewerTo(plain), QString());
        pilecalc::project::ProjectInfo info;
        info.name = u"某港区5号泊位";
        w().setProjectInfo(info);
        const QString named = files.filePath("named.pdf");
        QCOMPARE(w().exportViewerTo(named), QString());
        // Reads page one with pdftotext in layout mode, strips spaces and returns the first
        // non-empty line. If pdftotext cannot run, the result is empty and the checks below fail.
        const auto head = [](const QString& pdf) {
            QProcess text;
            text.start("pdftotext", {"-layout", "-l", "1", pdf, "-"});
            text.waitForFinished(30000);
            // The first line with text, blanks out.
            for (QString line : QString::fromUtf8(text.readAllStandardOutput()).split(u'\n')) {
                line.remove(u' ');
                if (!line.isEmpty()) return line;
            }
            return QString();
        };
        QVERIFY2(head(plain).startsWith("嵌岩桩计算书第1页共"), qPrintable(head(plain)));
        // For example, with the name set the header line reads 某港区5号泊位嵌岩桩计算书第1页共… where the
        // unnamed one reads 嵌岩桩计算书第1页共….
        QCOMPARE(head(named), "某港区5号泊位" + head(plain));
    }

    // "工程信息…" edits the title block; the project then has unsaved changes.
    void projectInfoDialogEditsTheTitleBlock() {
        QVERIFY(w().saveProjectTo(files.filePath("info.pilecalc")));
        w().findChild<QAction*>("act_ProjectInfo")->trigger();
        auto* dialog = w().findChild<pilecalc::app::ProjectInfoDialog*>("ProjectInfoDialog");
        QVERIFY(dialog && dialog->isVisible());
        const struct {
            const char* field;
            const char* text;
        } fields[] = {{"edt_GongChengMingCheng", "某港区5号泊位"},
                      {"edt_GongChengBianHao", "GC-017"},
                      {"edt_SheJiDanWei", "某设计院"},
                      {"edt_SheJiJieDuan", "施工图"},
                      {"edt_JiSuan", "张三"},
                      {"edt_JiaoHe", "李四"},
                      {"edt_ShenHe", "王五"}};
        // Each field is filled by its object name. The date counts only while the ckb_RiQi box is
        // checked.
        for (const auto& f : fields) dialog->findChild<QLineEdit*>(f.field)->setText(f.text);
        dialog->findChild<QCheckBox*>("ckb_RiQi")->setChecked(true);
        dialog->findChild<QDateEdit*>("dte_RiQi")->setDate(QDate(2025, 3, 14));
        dialog->findChild<QPushButton*>("cbt_QueDing")->click();
        // The fields follow the field order of ProjectInfo: name, number, designer, stage,
        // calculated, checked, approved by, and the date as yyyy-MM-dd.
        const pilecalc::project::ProjectInfo expected{u"某港区5号泊位", u"GC-017", u"某设计院", u"施工图",
                                                      u"张三",          u"李四",   u"王五",     u"2025-03-14"};
        QVERIFY(w().projectInfo() == expected);
        // Changed information marks the project modified, so the title gains "*".
        QTRY_COMPARE(w().windowTitle(), QString("info.pilecalc* - 嵌岩桩承载力计算 (JTS167-4-2012)"));

        // Cancelled, the dialog changes nothing; without the box there is no date.
        w().findChild<QAction*>("act_ProjectInfo")->trigger();
        // The dialog is looked up again after the second trigger, since the first pointer may no
        // longer be valid.
        QTRY_VERIFY(w().findChild<pilecalc::app::ProjectInfoDialog*>("ProjectInfoDialog"));
        dialog = w().findChild<pilecalc::app::ProjectInfoDialog*>("ProjectInfoDialog");
        // Unticking the date and then cancelling must leave the stored information, date included,
        // unchanged.
        dialog->findChild<QCheckBox*>("ckb_RiQi")->setChecked(false);
        dialog->findChild<QPushButton*>("cbt_QuXiao")->click();
        QVERIFY(w().projectInfo() == expected);
    }

    // "新建工程" asks first when the project has unsaved changes, then starts afresh.
    void newProjectAsksThenStartsAfresh() {
        // A new project must end up looking exactly like this untouched start.
        const Seen start = seen(w());
        const QString path = files.filePath("new.pilecalc");
        buildSession(w());
        QVERIFY(w().saveProjectTo(path));
        QVERIFY(w().runCompute());
        w().findChild<QAction*>("act_NewProject")->trigger();
        QCOMPARE(openBoxes().size(), 1);
        answer("取消");
        QCOMPARE(w().projectPath(), QFileInfo(path).absoluteFilePath());
        // After 取消 the path stays and so do the four piles: three from the session plus one.
        QCOMPARE(w().pileCount(), 4);

        w().findChild<QAction*>("act_NewProject")->trigger();
        answer("不保存");
        QTRY_VERIFY(w().projectPath().isEmpty());
        QApplication::processEvents();
        QVERIFY(seen(w()) == start);
        QVERIFY(w().projectInfo() == pilecalc::project::ProjectInfo{});
        // 不保存 left the file with the three piles it was saved with.
        QCOMPARE(pilecalc::project::readProjectFile(path).project->piles.size(), std::size_t(3));
    }

    // Dropping a project file on the window opens it; other files are not taken.
    void droppedProjectFileOpens() {
        QVERIFY(w().runCompute());
        const QString path = files.filePath("dropped.pilecalc");
        QVERIFY(w().saveProjectTo(path));
        // The project was just saved, so starting a new one asks nothing and empties the piles.
        w().newProject();
        QCOMPARE(w().pileCount(), 0);
        // Sends a drag-enter and then a drop. It returns false when the window refuses the enter,
        // which must happen for a .txt path, and then sends no drop.
        const auto drop = [this](const QString& file) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(file)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&w(), &enter);
            if (!enter.isAccepted()) return false;
            QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&w(), &dropped);
            return true;
        };
        QVERIFY(!drop(files.filePath("notes.txt")));
        QVERIFY(drop(path));
        // The drop opens the file through the event loop, hence QTRY.
        QTRY_COMPARE(w().pileCount(), 1);
        QCOMPARE(w().projectPath(), QFileInfo(path).absoluteFilePath());
    }

    // `pilecalc FILE.pilecalc` opens the project: the real program lists it as opened.
    void programOpensTheFileItIsGiven() {
        QVERIFY(w().runCompute());
        const QString path = files.filePath("命令行.pilecalc");
        QVERIFY(w().saveProjectTo(path));
        const QString home = files.filePath("home-open");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home);
        env.insert("XDG_DATA_HOME", home + "/data");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(PILECALC_PROGRAM, {path});
        QVERIFY(program.waitForStarted(10000));
        QFile recent(home + "/data/pilecalc/recent-projects");
        QTRY_VERIFY_WITH_TIMEOUT(recent.exists(), 15000);
        QVERIFY(recent.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(recent.readAll()), QFileInfo(path).absoluteFilePath());
        program.kill();
        program.waitForFinished(10000);
    }

    // A window in a process of its own, killed after computing piles, leaves its snapshot
    // and its lock; while it runs no other window offers that snapshot, and the next start
    // restores it.
    void killedProgramLeavesASnapshotTheNextStartRestores() {
        // The child writes its data into folder/data, so its recovery files are in
        // folder/data/recovery.
        const QString folder = files.filePath("killed");
        QVERIFY(QDir().mkpath(folder + "/tmp"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("PILECALC_STAGE_DIR", folder);
        env.insert("TMPDIR", folder + "/tmp");  // the killed window's own folders go with ours
        // LC_ALL is set to C.UTF-8, so the child runs in a UTF-8 locale.
        env.insert("LC_ALL", "C.UTF-8");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationFilePath(), {"ProjectProcessStages", "computeThenWaitToBeKilled"});
        QVERIFY(program.waitForStarted(10000));
        const QString recovery = folder + "/data/recovery";
        QString snapshot;
        // Polls for up to 15 s until exactly one snapshot exists and parses with three piles,
        // which is the child's whole session. Its path is kept for the checks below.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QStringList found = QDir(recovery).entryList({"*.pilecalc"}, QDir::Files);
                if (found.size() != 1) return false;
                snapshot = QDir(recovery).filePath(found.front());
                const auto parse = pilecalc::project::readProjectFile(snapshot);
                return parse.project && parse.project->piles.size() == 3;
            }(),
            15000);

        // A window starting beside the running program leaves its work alone.
        pilecalc::platform::setDataFolderForTesting(folder + "/data");
        QVERIFY(w().recoveryStore().claimOrphans().isEmpty());

        ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFile::exists(snapshot));
        // chopped(9) drops ".pilecalc", which is nine characters, so for example "x.pilecalc"
        // gives the lock "x.lock".
        QVERIFY(QFile::exists(snapshot.chopped(9) + ".lock"));
        const auto expected = pilecalc::project::readProjectFile(snapshot);
        QVERIFY(expected.project);

        // The next start.
        fixture.finish();
        fixture.start();
        pilecalc::platform::setDataFolderForTesting(folder + "/data");
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        QTRY_COMPARE(openBoxes().size(), 1);
        QCOMPARE(openBoxes()[0]->text(), QString("上次运行意外结束，是否恢复未保存的工作？"));
        answer("恢复");
        QCOMPARE(w().pileCount(), 3);
        QVERIFY(w().currentProject().piles == expected.project->piles);
        QCOMPARE(w().tableLines().back(), u"计算时间：" + expected.project->reportsTime);
        QCOMPARE(w().bookLines().front(), std::u16string(u"================== 嵌岩桩计算书 =================="));
        QVERIFY(!QFile::exists(snapshot));
        QVERIFY(!QFile::exists(snapshot.chopped(9) + ".lock"));
    }
};

// Registers the class with the test program. The stage runs above select a class by naming it as
// the first argument.
static pilecalc::test::RegisterTest<ProjectTest> registerProject;
#include "ProjectTest.moc"
