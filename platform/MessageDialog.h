// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace pilecalc::platform {

// The program's name as users know it; the title of every dialog it opens, so a message
// on the taskbar or in a window switcher says which program is asking.
QString programDisplayName();

// Shows `text` with an OK button without blocking: the call returns at once and the
// dialog (window-modal over `parent`) deletes itself when closed, after running `onClose`.
QMessageBox* showMessage(QWidget* parent, const QString& text, std::function<void()> onClose = {});

// The same with a longer text under `text` and, behind "显示详情…", the whole `details`;
// both are in place before the dialog opens, so it is laid out with them.
QMessageBox* showMessage(QWidget* parent, const QString& text, const QString& informative, const QString& details);

// Asks `text` with two buttons, `yes` and `no`, without blocking, as showMessage does;
// `onAnswer` receives true when the dialog was closed with `yes`, false for `no`, Esc or
// any other way of closing it.
QMessageBox* askQuestion(QWidget* parent, const QString& text, const QString& yes, const QString& no,
                         std::function<void(bool)> onAnswer);

}  // namespace pilecalc::platform
