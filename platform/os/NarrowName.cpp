// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/NarrowName.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <vector>
#endif

namespace pilecalc::platform::os {

#ifdef _WIN32

namespace {

// An empty path counts as ASCII; a NUL character or anything from 0x80 up does not.
bool isAscii(const std::wstring& text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c > 0 && c < 0x80; });
}

// Each wide character becomes one byte, which is exact only after isAscii has held.
std::string asciiBytes(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The first call gives the size with its terminator, the second fills it; a failed call, or a
// length that no longer fits, gives an empty name.
std::wstring shortName(const std::wstring& path) {
    const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::vector<wchar_t> name(size);
    const DWORD length = GetShortPathNameW(path.c_str(), name.data(), size);
    if (length == 0 || length >= size) return {};
    return std::wstring(name.data(), length);
}

// The text in the given code page; nothing when a character has no exact form there.
std::optional<std::string> inCodePage(const std::wstring& text, UINT codePage) {
    if (text.empty()) return std::string();
    BOOL usedDefault = FALSE;
    // For UTF-8 a character it cannot convert, such as a lone surrogate, fails the size call
    // itself, since usedDefault is never passed.
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL* defaulted = utf8 ? nullptr : &usedDefault;  // CP_UTF8 refuses the argument
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, defaulted);
    if (size <= 0 || usedDefault) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), length, bytes.data(), size, nullptr, defaulted);
    if (usedDefault) return std::nullopt;
    return bytes;
}

}  // namespace

// Three tries in order: the path as it is when ASCII, then its short name when that is ASCII, then
// the whole path in the code page.
std::optional<std::string> narrowName(const std::filesystem::path& existing, int& error) {
    const std::wstring& path = existing.native();
    if (isAscii(path)) return asciiBytes(path);
    const std::wstring shortened = shortName(path);
    if (!shortened.empty() && isAscii(shortened)) return asciiBytes(shortened);
#ifdef _MSC_VER
    const UINT codePage = CP_UTF8;
#else
    const UINT codePage = CP_ACP;
#endif
    if (auto name = inCodePage(path, codePage)) return name;
    error = ERROR_NO_UNICODE_TRANSLATION;
    return std::nullopt;
}

#else

// A POSIX path is already a byte string, so error is never set.
std::optional<std::string> narrowName(const std::filesystem::path& existing, int&) { return existing.native(); }

#endif

}  // namespace pilecalc::platform::os
