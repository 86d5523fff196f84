// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageDialog.h"

#include <QMessageBox>
#include <QPushButton>

namespace pilecalc::platform {

QString programDisplayName() { return QStringLiteral("嵌岩桩承载力计算"); }

namespace {

// Gives every message dialog the same object name to find it by; WA_DeleteOnClose makes the
// returned pointer dangle once the dialog is closed.
QMessageBox* messageBox(QWidget* parent, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, programDisplayName(), text, QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("messageDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

}  // namespace

QMessageBox* showMessage(QWidget* parent, const QString& text, std::function<void()> onClose) {
    QMessageBox* box = messageBox(parent, text);
    // Connected with the box as context, so the connection ends with the dialog; an empty onClose
    // connects nothing.
    if (onClose) {
        QObject::connect(box, &QMessageBox::finished, box, [onClose = std::move(onClose)](int) { onClose(); });
    }
    // open() rather than exec(): the dialog is window-modal and the call returns at once.
    box->open();
    return box;
}

QMessageBox* showMessage(QWidget* parent, const QString& text, const QString& informative, const QString& details) {
    QMessageBox* box = messageBox(parent, text);
    box->setInformativeText(informative);
    box->setDetailedText(details);
    box->open();
    return box;
}

QMessageBox* askQuestion(QWidget* parent, const QString& text, const QString& yes, const QString& no,
                         std::function<void(bool)> onAnswer) {
    // Built here with NoButton rather than through messageBox, which would add an OK button beside
    // the two custom ones.
    auto* box = new QMessageBox(QMessageBox::Question, programDisplayName(), text, QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("messageDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* yesButton = box->addButton(yes, QMessageBox::AcceptRole);
    QPushButton* noButton = box->addButton(no, QMessageBox::RejectRole);
    // No is both the default and the Esc button, so Enter or Esc answers false.
    box->setDefaultButton(noButton);
    box->setEscapeButton(noButton);
    // The answer comes from clickedButton, not from the int result; both buttons are children of
    // the box, so they live as long as this lambda can run.
    QObject::connect(box, &QMessageBox::finished, box, [box, yesButton, onAnswer = std::move(onAnswer)](int) {
        if (onAnswer) onAnswer(box->clickedButton() == yesButton);
    });
    box->open();
    return box;
}

}  // namespace pilecalc::platform
