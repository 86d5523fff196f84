// SPDX-License-Identifier: GPL-3.0-or-later
// Windows in processes of their own, for ProjectTest:
//  - the two halves of the round trip: one process builds a session and saves it as a
//    project, a new one opens that file; each writes what a user sees to a JSON file;
//  - a session that computes piles and then waits to be killed, leaving its recovery
//    snapshot and lock in the data folder.
// The folder is the one PILECALC_STAGE_DIR names. Without that variable every stage
// skips, so a run of every class leaves them out.
#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include "AppTests.h"
#include "ProjectTestKit.h"
#include "platform/DataFolder.h"
#include "project/ProjectFile.h"

namespace {

QString stageFolder() { return qEnvironmentVariable("PILECALC_STAGE_DIR"); }

bool writeJson(const QString& path, const QJsonObject& object) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(object).toJson()) > 0;
}

// The project information as the project file writes it.
QJsonObject infoJson(const pilecalc::project::Project& project) {
    return QJsonDocument::fromJson(pilecalc::project::writeProject(project)).object()["info"].toObject();
}

}  // namespace

class ProjectProcessStages : public QObject {
    Q_OBJECT
    PILECALC_WINDOW_FIXTURE

  private slots:
    void init() {
        if (stageFolder().isEmpty()) QSKIP("a stage of ProjectTest, run by that test in a process of its own");
        fixture.start();
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
    }
    void cleanup() {
        if (!stageFolder().isEmpty()) PILECALC_FINISH_WINDOW_TEST();
    }

    // The session of ProjectTest, plus two piles imported under their 桩号.
    void saveSession() {
        pilecalc::test::buildProjectSession(fixture, w());
        if (QTest::currentTestFailed()) return;
        const QString schedule = stageFolder() + "/桩位表.csv";
        QFile csv(schedule);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write(QString("桩号,桩径,嵌岩深度,岩石强度,折减系数\r\n西-1,1100,2.5d,45,0.80\r\n西-2,1600,4000,12,否\r\n")
                      .toUtf8());
        csv.close();
        QCOMPARE(w().importScheduleFile(schedule), 2);
        pilecalc::test::WindowFixture::closeAllDialogs();
        QVERIFY(w().saveProjectTo(stageFolder() + "/港区.pilecalc"));
        QJsonObject state = pilecalc::test::toJson(pilecalc::test::seen(w()));
        state["info"] = infoJson(w().currentProject());
        QVERIFY(writeJson(stageFolder() + "/saved.json", state));
    }

    // Three piles, each a change the autosave writes within 2 s; then the process waits
    // until it is killed.
    void computeThenWaitToBeKilled() {
        pilecalc::platform::setDataFolderForTesting(stageFolder() + "/data");
        for (int i = 0; i < 3; ++i) QVERIFY(w().runCompute());
        QTest::qWait(120000);
        QFAIL("not killed");
    }

    void openSaved() {
        QVERIFY(w().openProjectFile(stageFolder() + "/港区.pilecalc"));
        QJsonObject state = pilecalc::test::toJson(pilecalc::test::seen(w()));
        state["info"] = infoJson(w().currentProject());
        state["modified"] = w().projectModified();
        QVERIFY(writeJson(stageFolder() + "/opened.json", state));
    }
};

static pilecalc::test::RegisterTest<ProjectProcessStages> registerProcessStages;
#include "ProjectProcessStages.moc"
