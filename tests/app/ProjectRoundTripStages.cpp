// SPDX-License-Identifier: GPL-3.0-or-later
// The two halves of the project round trip through separate processes. ProjectTest runs
// this program twice: once to build a session and save it as a project, then again, in a
// process of its own, to open that file; each writes what a user sees to a JSON file in
// the folder PILECALC_ROUNDTRIP_DIR names. Without that variable both stages skip, so a
// run of every class leaves them out.
#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include "AppTests.h"
#include "ProjectTestKit.h"

namespace {

QString stageFolder() { return qEnvironmentVariable("PILECALC_ROUNDTRIP_DIR"); }

bool writeJson(const QString& path, const QJsonObject& object) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(object).toJson()) > 0;
}

QJsonObject infoJson(const pilecalc::project::ProjectInfo& i) {
    const auto q = [](const std::u16string& s) { return QString::fromStdU16String(s); };
    return QJsonObject{{"name", q(i.name)},
                       {"number", q(i.number)},
                       {"designer", q(i.designer)},
                       {"stage", q(i.stage)},
                       {"calculatedBy", q(i.calculatedBy)},
                       {"checkedBy", q(i.checkedBy)},
                       {"approvedBy", q(i.approvedBy)},
                       {"date", q(i.date)}};
}

}  // namespace

class ProjectRoundTripStages : public QObject {
    Q_OBJECT
    PILECALC_WINDOW_FIXTURE

  private slots:
    void init() {
        if (stageFolder().isEmpty()) QSKIP("a stage of ProjectTest's round trip: run by that test only");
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
        state["info"] = infoJson(w().projectInfo());
        QVERIFY(writeJson(stageFolder() + "/saved.json", state));
    }

    void openSaved() {
        QVERIFY(w().openProjectFile(stageFolder() + "/港区.pilecalc"));
        QJsonObject state = pilecalc::test::toJson(pilecalc::test::seen(w()));
        state["info"] = infoJson(w().projectInfo());
        state["modified"] = w().projectModified();
        QVERIFY(writeJson(stageFolder() + "/opened.json", state));
    }
};

static pilecalc::test::RegisterTest<ProjectRoundTripStages> registerStages;
#include "ProjectRoundTripStages.moc"
