// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File names between Qt and the system's own calls (platform/os): on POSIX the bytes
// of the locale's encoding, as QFile names files; on Windows UTF-16, so that names in
// Chinese reach the wide-character API whatever the ANSI code page.
#include <QString>
#include <filesystem>
#include <string>

namespace pilecalc::platform {

std::filesystem::path nativePath(const QString& path);
QString fromNativePath(const std::filesystem::path& path);

// The system's reason for an error number (errno, or GetLastError on Windows) in the
// user's language, as Qt words it for its own files; UTF-8.
std::string systemErrorText(int error);

}  // namespace pilecalc::platform
