// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NativePath.h"

#include <QFile>

namespace pilecalc::platform {

std::filesystem::path nativePath(const QString& path) {
#ifdef _WIN32
    // On Windows the UTF-16 units go over as wide characters, with no code page in between.
    return std::filesystem::path(path.toStdWString());
#else
    // On POSIX, QFile::encodeName gives the same bytes Qt itself uses for the name, so the
    // system's calls open the file QFile would.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString fromNativePath(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

std::string systemErrorText(int error) { return qt_error_string(error).toStdString(); }

}  // namespace pilecalc::platform
