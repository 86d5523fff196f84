// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A project session for the project tests, and what a user sees of a session, so that
// one in this process and one in a new process can be compared.
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "WindowFixture.h"

namespace pilecalc::test {

// What a user sees of a session: both texts, the inputs, the ranges, the toggle, the size.
struct Seen {
    QString book, table, d, hr, frk, reduction, gamma, title;
    bool weathered = false;
    int precision = 0;
    QStringList ranges;
    QString toggle;
    int fontSize = 0;
    int pileCount = 0;
    bool operator==(const Seen&) const = default;
};

Seen seen(MainWindow& w);
QJsonObject toJson(const Seen& s);
Seen seenFromJson(const QJsonObject& o);

// Piles in all five modes, weathered and not, hr in mm and in diameters, with a delete
// in the middle and at the end; ranges edited, columns expanded, a font size, information.
// Three piles are left. Fails the running test (QVERIFY) when a step does not go through.
void buildProjectSession(WindowFixture& fixture, MainWindow& win);

}  // namespace pilecalc::test
