// SPDX-License-Identifier: GPL-3.0-or-later
// What the main layer gives the project actions: the project button "≡" at the top left,
// the inputs on screen as texts, and the same inputs written back when a project opens.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/ControlKit.h"
#include "app/MainLayer.h"

namespace pilecalc::app {

namespace {
QString q(const std::u16string& s) { return QString::fromStdU16String(s); }
}  // namespace

void MainLayer::buildProjectButton() {
    // The mirror of "©" at the top right: the left corner above the title is free.
    cbt_GongCheng =
        makeButton(this, this, "cbt_GongCheng", QRect(12, 6, 21, 21), QStringLiteral("≡"), QStringLiteral("工程"));
    setCornerRadius(this, cbt_GongCheng, 3);
    // Every change of an input or of the precision is a change of the project.
    connect(cbe_dd, &QComboBox::currentTextChanged, this, &MainLayer::inputsEdited);
    connect(cbe_hr, &QComboBox::currentTextChanged, this, &MainLayer::inputsEdited);
    connect(edt_frk, &QLineEdit::textChanged, this, &MainLayer::inputsEdited);
    connect(ckb_zhongfenghua, &QCheckBox::toggled, this, &MainLayer::inputsEdited);
    connect(cbe_zhongfenghua, &QComboBox::currentTextChanged, this, &MainLayer::inputsEdited);
    connect(cbe_Gamacr, &QComboBox::currentTextChanged, this, &MainLayer::inputsEdited);
    connect(popbox_jingdu, &QComboBox::currentIndexChanged, this, &MainLayer::inputsEdited);
}

void MainLayer::setProjectMenu(QMenu* menu) {
    connect(cbt_GongCheng, &QPushButton::clicked, menu,
            [this, menu] { menu->popup(cbt_GongCheng->mapToGlobal(QPoint(0, cbt_GongCheng->height()))); });
}

PileInputTexts MainLayer::inputTexts() const {
    return PileInputTexts{cbe_dd->currentText().toStdU16String(),     cbe_hr->currentText().toStdU16String(),
                          edt_frk->text().toStdU16String(),           cbe_zhongfenghua->currentText().toStdU16String(),
                          cbe_Gamacr->currentText().toStdU16String(), ckb_zhongfenghua->isChecked()};
}

void MainLayer::setInputs(const PileInputTexts& texts, PrecisionMode mode) {
    cbe_dd->setEditText(q(texts.d));
    cbe_hr->setEditText(q(texts.hr));
    edt_frk->setText(q(texts.frk));
    ckb_zhongfenghua->setChecked(texts.weathered);
    cbe_zhongfenghua->setEditText(q(texts.reduction));
    cbe_Gamacr->setEditText(q(texts.gammaCR));
    if (precisionMode() != mode) {
        // A change of the list computes (and records) while the list is open; a project
        // that opens only selects the mode for the next computation.
        const QSignalBlocker quiet(popbox_jingdu);
        popbox_jingdu->setCurrentIndex(static_cast<int>(mode));
        emit inputsEdited();
    }
}

}  // namespace pilecalc::app
