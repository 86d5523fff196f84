// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DurableFile.h"

#include "platform/NativePath.h"

namespace pilecalc::platform {

// The Qt name is turned into the system's own form first, so Chinese names reach the system
// unchanged.
bool DurableFile::open(const QString& targetPath) { return m_file.open(nativePath(targetPath)); }

// Code 0 means no failure is recorded and gives an empty string.
QString DurableFile::errorString() const { return m_file.error() == 0 ? QString() : qt_error_string(m_file.error()); }

QString DurableFile::targetPath() const { return fromNativePath(m_file.target()); }

}  // namespace pilecalc::platform
