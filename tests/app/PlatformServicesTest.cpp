// SPDX-License-Identifier: GPL-3.0-or-later
// The platform services the window relies on: the error report's wording, the time
// stamp of the reports, the desktop permission service and non-blocking dialogs.
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "AppTests.h"
#include "WindowFixture.h"
#include "platform/Clock.h"
#include "platform/ErrorReport.h"
#include "platform/MessageDialog.h"
#include "platform/Permissions.h"

// Checks the platform helpers the window relies on: how error texts are punctuated, how
// `runGuarded` turns an exception into a dialog, that message boxes return at once and run a
// callback on close, how every box is titled, how the report time stamp looks across locales, and
// that desktop permission requests answer at once. Each case stands alone. Cleanup closes any
// dialog a case left open and puts the default locale back to C, so boxes or a locale from one
// case never reach the next.
class PlatformServicesTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() {
        pilecalc::test::WindowFixture::closeAllDialogs();
        // Cases that change the default locale would otherwise carry it into later tests that
        // format numbers or times.
        QLocale::setDefault(QLocale::c());
    }

    void errorReportEndsWithAFullStop_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter gains a stop") << "Disk full"
                                             << "Disk full.";
        QTest::newRow("ideograph gains a stop") << "无法保存文件"
                                                << "无法保存文件.";
        QTest::newRow("closing quote gains a stop") << "'abc' is not a valid floating point value"
                                                    << "'abc' is not a valid floating point value.";
        QTest::newRow("full stop stays single") << "Disk full."
                                                << "Disk full.";
        // The rows expect the stop only after a final character above the full stop (U+002E): ')'
        // is U+0029 and ',' is U+002C, so they stay unchanged, while '/' is U+002F and gains one.
        QTest::newRow("bracket below the stop") << "error (3)"
                                                << "error (3)";
        QTest::newRow("comma below the stop") << "a,"
                                              << "a,";
        QTest::newRow("slash above the stop") << "a/"
                                              << "a/.";
        // With no final character there is nothing to compare, so no stop is added.
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }
    void errorReportEndsWithAFullStop() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(pilecalc::platform::errorReportText(message), shown);
    }

    void guardedHandlerReportsErrors() {
        QWidget parent;
        // A handler that returns normally makes `runGuarded` return true without opening any
        // dialog.
        QVERIFY(pilecalc::platform::runGuarded(&parent, [] {}));
        QVERIFY(pilecalc::test::WindowFixture::openDialogs().isEmpty());
        // A thrown `std::runtime_error` makes it return false and show the exception text, passed
        // through `errorReportText`, so "Disk full" appears as "Disk full.".
        QVERIFY(!pilecalc::platform::runGuarded(&parent, [] { throw std::runtime_error("Disk full"); }));
        QCOMPARE(pilecalc::test::WindowFixture::openDialogs(), QStringList({"Disk full."}));
    }

    void messageDialogDoesNotBlock() {
        QWidget parent;
        bool closed = false;
        QMessageBox* box = pilecalc::platform::showMessage(&parent, "无权存盘", [&] { closed = true; });
        QVERIFY(box->isVisible());  // the call returned with the dialog still open
        QVERIFY(!closed);
        // `done` closes the box right away, and the close callback has already run when the next
        // check reads the flag.
        box->done(0);
        QVERIFY(closed);
    }

    // A message box without a title of its own shows the toolkit's application name
    // ("pilecalc"), which tells a user of the Chinese program nothing.
    void everyMessageBoxIsTitledWithTheProgramName() {
        QWidget parent;
        pilecalc::platform::showMessage(&parent, "无权存盘");
        pilecalc::platform::askQuestion(&parent, "退出？", "退出", "取消", [](bool) {});
        pilecalc::platform::showErrorReport(&parent, "Disk full");
        // All three helpers must parent their box to `parent`; otherwise `findChildren` would
        // count fewer than three.
        const QList<QMessageBox*> shown = parent.findChildren<QMessageBox*>();
        QCOMPARE(shown.size(), 3);
        for (QMessageBox* box : shown) {
            QCOMPARE(box->windowTitle(), QStringLiteral("嵌岩桩承载力计算"));
            box->done(0);
        }
    }

    void timeTextHasNoZoneName_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China);
        QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    }
    void timeTextHasNoZoneName() {
        QFETCH(QLocale, locale);
        const QDateTime when = pilecalc::test::fixedTime();
        const QString text = pilecalc::platform::timeText(when, locale);
        // The date comes first, in the locale's own short format, followed by a single space.
        QVERIFY2(text.startsWith(locale.toString(when.date(), QLocale::ShortFormat) + " "), qPrintable(text));
        QVERIFY2(text.contains("26"), qPrintable(text));
        QVERIFY2(text.contains("53"), qPrintable(text));  // seconds: the long time
        // A `contains` check with an empty abbreviation is always true, so that case is let
        // through separately.
        QVERIFY2(!text.contains(when.timeZoneAbbreviation()) || when.timeZoneAbbreviation().isEmpty(),
                 qPrintable(text));
        QCOMPARE(text, text.trimmed());
        // In Qt date-time formats, 't' stands for the time zone, so the long time format must have
        // it removed.
        QVERIFY(!pilecalc::platform::longTimeFormatWithoutZone(locale).contains(u't'));
    }

    void desktopGrantsAtOnce() {
        pilecalc::platform::DesktopPermissionService service;
        std::vector<pilecalc::platform::PermissionStatus> received;
        bool explained = false;
        service.requestPermissions(
            nullptr, QStringList{QString()},
            [&](QObject*, const QStringList&, const std::vector<pilecalc::platform::PermissionStatus>& grants) {
                received = grants;
            },
            [&](QObject*, const QStringList&, std::function<void()>) { explained = true; });
        // The grant callback ran before `requestPermissions` returned, and the explanation
        // callback never did.
        QCOMPARE(received.size(), std::size_t(1));
        QVERIFY(received.front() == pilecalc::platform::PermissionStatus::Granted);
        QVERIFY(!explained);
    }
};

static pilecalc::test::RegisterTest<PlatformServicesTest> registerPlatformServices;
#include "PlatformServicesTest.moc"
