// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the results: the permission request, then the text on screen to its file.
#include <QPushButton>

#include "app/MainWindow.h"
#include "app/OptimisationLayer.h"
#include "app/ResultsViewer.h"
#include "platform/MessageDialog.h"

using pilecalc::platform::PermissionStatus;

// Asks for the single write-storage permission. The grant answer goes to SaveResultFiles, and a
// rationale request goes to DisplayRationale, which receives `proceed` so that the request can
// continue once the user has read the message.
void MainWindow::RequestSave() {
    const QStringList permissions{m_permissionWriteStorage};
    m_permissions->requestPermissions(
        this, permissions,
        [this](QObject* sender, const QStringList& names, const std::vector<PermissionStatus>& grants) {
            SaveResultFiles(sender, names, grants);
        },
        [this](QObject* sender, const QStringList& names, std::function<void()> proceed) {
            DisplayRationale(sender, names, std::move(proceed));
        });
}

void MainWindow::DisplayRationale(QObject*, const QStringList& permissions, std::function<void()> proceed) {
    QString message;
    for (const QString& name : permissions) {
        // Only the write-storage name adds text. If any other name were passed, the message would
        // stay empty.
        if (name == m_permissionWriteStorage) message += QStringLiteral("需要存贮权限，否则计算结果不能存盘");
    }
    pilecalc::platform::showMessage(this, message, std::move(proceed));
}

void MainWindow::SaveResultFiles(QObject*, const QStringList&, const std::vector<PermissionStatus>& grantResults) {
    // Exactly one status, and that status Granted, lets the save go on. A denial or an empty
    // answer shows "无权存盘" and writes nothing.
    if (grantResults.size() != 1 || grantResults.front() != PermissionStatus::Granted) {
        pilecalc::platform::showMessage(this, QStringLiteral("无权存盘"));
        return;
    }
    // While optimisation is on, the list on screen is saved instead of the viewer's page. The path
    // is announced only when the save reports true.
    if (m_state.optimisationMode == pilecalc::app::OptimisationMode::On) {
        QString written;
        if (m_optimisation->saveShownList(&written)) announceSaved(written);
        return;
    }

    QString written;
    if (m_viewer->saveShownPage(&written)) announceSaved(written);
}
