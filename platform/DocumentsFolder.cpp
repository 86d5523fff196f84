// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DocumentsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/NativePath.h"
#include "platform/os/DocumentsLocation.h"

namespace pilecalc::platform {
namespace {

// The test override, set by setDocumentsFolderForTesting, kept in a function-local static so it
// exists on first call regardless of the initialisation order of other files.
QString& testingFolder() {
    static QString folder;
    return folder;
}

// The shared lead-in of every refusal about the location itself; each caller appends its own
// reason after the full-width colon.
const QString kUnknown = QStringLiteral("无法确定文档文件夹");

// A refusal always carries an empty path, so a caller can tell success from failure by the path
// alone.
FolderLookup refused(const QString& problem) { return {QString(), problem}; }

// Creates the folder and every missing parent; on failure names the folder that
// could not be made and the system's reason.
bool makeFolders(const QString& path, QString& problem) {
    const os::FolderCreation made = os::createFolders(nativePath(path));
    if (made.ok()) return true;
    problem = QStringLiteral("无法创建文档文件夹“%1”（%2）")
                  .arg(QDir::toNativeSeparators(fromNativePath(made.failed)), qt_error_string(made.error));
    return false;
}

}  // namespace

// Does no checking or creating, unlike prepareDocumentsFolder; a lookup that gives no path yields
// an empty string.
QString documentsFolder() {
    if (!testingFolder().isEmpty()) return testingFolder();
    const os::DocumentsLocation location = os::systemDocumentsLocation();
    return location.path.empty() ? QString() : QDir::fromNativeSeparators(fromNativePath(location.path));
}

FolderLookup prepareFolder(const QString& location) {
    if (location.isEmpty()) return refused(kUnknown + QStringLiteral("：系统没有给出它的位置"));
    if (QDir::isRelativePath(location)) {
        return refused(kUnknown + QStringLiteral("：“%1”是相对路径").arg(QDir::toNativeSeparators(location)));
    }
    const QString path = QDir::cleanPath(location);
    // Checked after cleanPath, so a path such as "/tmp/.." is cleaned to "/" and refused as the
    // root.
    if (QDir(path).isRoot()) {
        return refused(kUnknown + QStringLiteral("：“%1”是根文件夹").arg(QDir::toNativeSeparators(path)));
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        return refused(QStringLiteral("文档文件夹“%1”不是文件夹").arg(QDir::toNativeSeparators(path)));
    }
    QString problem;
    // Only a missing folder is made; an existing folder is accepted as it is.
    if (!info.exists() && !makeFolders(path, problem)) return refused(problem);
    return {path, QString()};
}

FolderLookup prepareDocumentsFolder() {
    // The test folder passes the same checks and is created when missing.
    if (!testingFolder().isEmpty()) return prepareFolder(testingFolder());
    const os::DocumentsLocation location = os::systemDocumentsLocation();
    // Problems with the home folder get their own messages; with Problem::None an empty path still
    // reaches prepareFolder's refusal of an empty location.
    switch (location.problem) {
        case os::DocumentsLocation::Problem::HomeNotSet:
            return refused(kUnknown + QStringLiteral("：没有设置用户主文件夹（环境变量 HOME）"));
        case os::DocumentsLocation::Problem::HomeRelative:
            return refused(kUnknown + QStringLiteral("：用户主文件夹“%1”是相对路径")
                                          .arg(QFile::decodeName(QByteArray::fromStdString(location.home))));
        case os::DocumentsLocation::Problem::None:
            break;
    }
    return prepareFolder(location.path.empty() ? QString() : QDir::fromNativeSeparators(fromNativePath(location.path)));
}

void setDocumentsFolderForTesting(const QString& folder) { testingFolder() = folder; }

}  // namespace pilecalc::platform
