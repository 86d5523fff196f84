// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProjectInfoDialog.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/MessageDialog.h"

namespace pilecalc::app {

namespace {

// Converts the project's UTF-16 strings to Qt's. info() converts back with toStdU16String, so the
// text makes a round trip unchanged.
QString q(const std::u16string& s) { return QString::fromStdU16String(s); }

// Each text field belongs to the dialog and is named after its member, so findChild can find it.
// setMaxLength cuts any text longer than 200 characters to 200, and info() then returns the
// shortened value.
QLineEdit* field(QWidget* parent, const char* name, const std::u16string& text) {
    auto* edit = new QLineEdit(q(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(200);
    return edit;
}

}  // namespace

ProjectInfoDialog::ProjectInfoDialog(const project::ProjectInfo& info, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProjectInfoDialog"));
    setWindowTitle(QStringLiteral("工程信息"));
    auto* form = new QFormLayout;
    edt_GongChengMingCheng = field(this, "edt_GongChengMingCheng", info.name);
    edt_GongChengBianHao = field(this, "edt_GongChengBianHao", info.number);
    edt_SheJiDanWei = field(this, "edt_SheJiDanWei", info.designer);
    edt_SheJiJieDuan = field(this, "edt_SheJiJieDuan", info.stage);
    edt_JiSuan = field(this, "edt_JiSuan", info.calculatedBy);
    edt_JiaoHe = field(this, "edt_JiaoHe", info.checkedBy);
    edt_ShenHe = field(this, "edt_ShenHe", info.approvedBy);
    form->addRow(QStringLiteral("工程名称"), edt_GongChengMingCheng);
    form->addRow(QStringLiteral("工程编号"), edt_GongChengBianHao);
    form->addRow(QStringLiteral("设计单位"), edt_SheJiDanWei);
    form->addRow(QStringLiteral("设计阶段"), edt_SheJiJieDuan);
    form->addRow(QStringLiteral("计算"), edt_JiSuan);
    form->addRow(QStringLiteral("校核"), edt_JiaoHe);
    form->addRow(QStringLiteral("审核"), edt_ShenHe);

    // A date is optional: the box says whether the project has one.
    const QDate date = QDate::fromString(q(info.date), Qt::ISODate);
    // An empty or malformed date string gives an invalid QDate, so the box starts unchecked and
    // the date editor starts disabled.
    ckb_RiQi = new QCheckBox(this);
    ckb_RiQi->setObjectName(QStringLiteral("ckb_RiQi"));
    ckb_RiQi->setChecked(date.isValid());
    // Without a stored date the editor shows today, but only as a starting value: info() ignores
    // it while the box is unchecked.
    dte_RiQi = new QDateEdit(date.isValid() ? date : QDate::currentDate(), this);
    dte_RiQi->setObjectName(QStringLiteral("dte_RiQi"));
    dte_RiQi->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dte_RiQi->setCalendarPopup(true);
    dte_RiQi->setEnabled(date.isValid());
    // Keeps the editor enabled exactly while the box is checked.
    connect(ckb_RiQi, &QCheckBox::toggled, dte_RiQi, &QWidget::setEnabled);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(ckb_RiQi);
    dateRow->addWidget(dte_RiQi, 1);
    form->addRow(QStringLiteral("日期"), dateRow);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setObjectName("cbt_QueDing");
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName("cbt_QuXiao");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // The form with all its rows becomes the dialog's layout.
    setLayout(form);
}

// The values go in by position, in the order the constructor read them: name through approvedBy,
// then the date. Reordering either list breaks the mapping. The date is written in the same ISO
// form (yyyy-MM-dd) that the constructor parses, or left empty when the box is unchecked.
project::ProjectInfo ProjectInfoDialog::info() const {
    const auto u = [](const QLineEdit* e) { return e->text().toStdU16String(); };
    return project::ProjectInfo{
        u(edt_GongChengMingCheng),
        u(edt_GongChengBianHao),
        u(edt_SheJiDanWei),
        u(edt_SheJiJieDuan),
        u(edt_JiSuan),
        u(edt_JiaoHe),
        u(edt_ShenHe),
        ckb_RiQi->isChecked() ? dte_RiQi->date().toString(Qt::ISODate).toStdU16String() : std::u16string()};
}

}  // namespace pilecalc::app
