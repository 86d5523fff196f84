// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The name by which a C library that opens files through a narrow (char) name, as
// libxlsxwriter does with fopen, can open an existing file.
//
// POSIX names are bytes: the path's own. Windows reads a narrow name in the ANSI code
// page (936 on a Chinese system, 1252 on a western one), where a MinGW build of such a
// library passes it, while an MSVC build of libxlsxwriter converts it from UTF-8; a
// folder such as "C:\Users\张三\Documents" is therefore not safe either way. A name
// that is pure ASCII reads the same in both: the path itself when it is ASCII, else
// its short (8.3) form, which the file system gives in ASCII. Only when the volume
// keeps no short names does the name depend on the library's build: UTF-8 for MSVC,
// the ANSI code page for MinGW when it holds every character.
#include <filesystem>
#include <optional>
#include <string>

namespace pilecalc::platform::os {

// The name, or nothing with the system's error number in error (ERROR_NO_UNICODE_
// TRANSLATION on Windows when no narrow name reaches the file).
std::optional<std::string> narrowName(const std::filesystem::path& existing, int& error);

}  // namespace pilecalc::platform::os
