// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectTestKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "AppTests.h"

namespace pilecalc::test {

namespace {

// Converts each UTF-16 line and joins them with '\n', with no break after the last; an empty list
// gives an empty string.
QString joined(const pilecalc::Lines& lines) {
    QStringList all;
    for (const auto& line : lines) all << QString::fromStdU16String(line);
    return all.join(u'\n');
}

}  // namespace

// Builds the snapshot from the window's own texts and widget states, so that two sessions can be
// compared with Seen's defaulted ==.
Seen seen(MainWindow& w) {
    Seen s;
    s.book = joined(w.bookLines());
    s.table = joined(w.tableLines());
    s.d = ui(w).cbe_dd->currentText();
    s.hr = ui(w).cbe_hr->currentText();
    s.frk = ui(w).edt_frk->text();
    s.reduction = ui(w).cbe_zhongfenghua->currentText();
    s.gamma = ui(w).cbe_Gamacr->currentText();
    s.weathered = ui(w).ckb_zhongfenghua->isChecked();
    s.precision = ui(w).popbox_jingdu->currentIndex();
    // The 5×5 range grid is read row by row, so ranges holds 25 texts and cell (r, c) sits at
    // index r*5 + c; toJson and seenFromJson keep that order.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) s.ranges << ui(w).Grid1_Youhuaxuanxiang->item(r, c)->text();
    s.toggle = ui(w).cbt_zhangkai->text();
    s.fontSize = ui(w).tcb_meoFontSize->value();
    s.pileCount = w.pileCount();
    s.title = w.windowTitle();
    return s;
}

// Uses the same keys that seenFromJson reads, so a snapshot written here reads back into an equal
// Seen.
QJsonObject toJson(const Seen& s) {
    return QJsonObject{{"book", s.book},
                       {"table", s.table},
                       {"d", s.d},
                       {"hr", s.hr},
                       {"frk", s.frk},
                       {"reduction", s.reduction},
                       {"gamma", s.gamma},
                       {"title", s.title},
                       {"weathered", s.weathered},
                       {"precision", s.precision},
                       {"ranges", QJsonArray::fromStringList(s.ranges)},
                       {"toggle", s.toggle},
                       {"fontSize", s.fontSize},
                       {"pileCount", s.pileCount}};
}

// A missing or mistyped key gives Qt's defaults (empty string, false, 0) instead of failing; the
// compare against the other session then shows the difference.
Seen seenFromJson(const QJsonObject& o) {
    Seen s;
    s.book = o["book"].toString();
    s.table = o["table"].toString();
    s.d = o["d"].toString();
    s.hr = o["hr"].toString();
    s.frk = o["frk"].toString();
    s.reduction = o["reduction"].toString();
    s.gamma = o["gamma"].toString();
    s.title = o["title"].toString();
    s.weathered = o["weathered"].toBool();
    s.precision = o["precision"].toInt();
    for (const QJsonValue& r : o["ranges"].toArray()) s.ranges << r.toString();
    s.toggle = o["toggle"].toString();
    s.fontSize = o["fontSize"].toInt();
    s.pileCount = o["pileCount"].toInt();
    return s;
}

// Piles in all five modes, weathered and not, hr in mm and in diameters, with a delete
// in the middle and at the end; ranges edited, columns expanded, a font size, information.
void buildProjectSession(WindowFixture& fixture, MainWindow& win) {
    // The counter is shared through the pointer, so copies of the lambda all advance it. Each
    // clock read is 7 s later than the one before: the first is fixedTime()+7 s, the second +14 s.
    auto tick = std::make_shared<int>(0);
    win.setClockForTesting([tick] { return fixedTime().addSecs(++*tick * 7); });
    const struct {
        const char* d;
        const char* hr;
        const char* frk;
        bool weathered;
        const char* reduction;
        const char* gamma;
        int mode;
    } piles[] = {{"1000", "1.0d", "25", true, "0.70", "1.80", 0},
                 {"1200", "2000", "8", false, "0.75", "1.70", 1},
                 {"1000", "6000", "60", true, "0.80", "1.75", 2},
                 {"1500", "2.0d", "25", true, "0.75", "1.80", 3},
                 {"1800", "1.5d", "40", false, "0.70", "1.6", 4}};
    // k counts the computed piles, so the delete runs only once, right after the second pile.
    int k = 0;
    for (const auto& p : piles) {
        fixture.enterInputs(p.d, p.hr, p.frk, p.weathered, p.reduction, p.gamma);
        ui(win).popbox_jingdu->setCurrentIndex(p.mode);  // hidden: selects the mode only
        QVERIFY(win.runCompute());
        if (++k == 2) win.cbt_sanchuClick();  // pile 2 deleted: pile 3 is ZH2
    }
    win.cbt_sanchuClick();  // the last one too: the time lines keep its time
    // Five piles computed, one deleted after the second and the last one deleted leaves 3.
    QCOMPARE(win.pileCount(), 3);
    ui(win).Grid1_Youhuaxuanxiang->item(0, 1)->setText("1200");
    ui(win).Grid1_Youhuaxuanxiang->item(4, 2)->setText("18000");
    win.cbt_zhangkaiClick();
    ui(win).tcb_meoFontSize->setValue(15);
    win.setProjectInfo({u"某港区5号泊位", u"GC-017", u"某设计院", u"施工图", u"张三", u"李四", u"王五", u"2025-03-14"});
    // These inputs are entered but not computed, so the session ends with input fields that match
    // no listed pile.
    fixture.enterInputs("1300", "3.0d", "35", true, "0.75", "1.75");
}

}  // namespace pilecalc::test
