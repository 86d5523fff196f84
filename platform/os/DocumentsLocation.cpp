// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/DocumentsLocation.h"

#ifdef _WIN32
// windows.h first: the shell headers need its definitions.
// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on
#else
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#endif

namespace pilecalc::platform::os {

namespace fs = std::filesystem;

#ifdef _WIN32

DocumentsLocation systemDocumentsLocation() {
    DocumentsLocation location;
    PWSTR path = nullptr;
    // Not verified here: a redirected folder on a slow network share must not hold up
    // the lookup, and a missing folder is created by the caller.
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DONT_VERIFY, nullptr, &path))) {
        location.path = fs::path(path);
    }
    CoTaskMemFree(path);
    return location;
}

FolderCreation createFolders(const fs::path& folder) {
    fs::path current = folder.root_path();
    for (const fs::path& part : folder.relative_path()) {
        if (part.empty()) continue;
        current /= part;
        if (CreateDirectoryW(current.c_str(), nullptr)) continue;
        DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS) {
            const DWORD attributes = GetFileAttributesW(current.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            error = ERROR_DIRECTORY;
        }
        return {current, static_cast<int>(error)};
    }
    return {};
}

#else

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The desktop's entry XDG_DOCUMENTS_DIR="$HOME/文档", read as the toolkits read it: the
// last entry wins, the quotes and a trailing slash go, a leading $HOME is the home
// folder. False when the file or the entry is missing.
bool userDirsEntry(const fs::path& file, const std::string& home, std::string& value) {
    std::ifstream in(file);
    if (!in) return false;
    bool found = false;
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string entry = line.substr(key.size());
        if (entry.size() > 2 && entry.front() == '"' && entry.back() == '"') entry = entry.substr(1, entry.size() - 2);
        if (entry.compare(0, 5, "$HOME") == 0) entry = home + entry.substr(5);
        if (entry.size() > 1 && entry.back() == '/') entry.pop_back();
        value = entry;
        found = true;
    }
    return found;
}

// "/home//eng/" as "/home/eng": the home folder as the toolkits give it.
std::string cleaned(const std::string& path) {
    std::string text = fs::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

DocumentsLocation systemDocumentsLocation() {
    DocumentsLocation location;
    location.home = environment("HOME");
    // Without a home folder a toolkit builds the location on the root ("//Documents").
    if (location.home.empty()) {
        location.problem = DocumentsLocation::Problem::HomeNotSet;
        return location;
    }
    if (location.home.front() != '/') {
        location.problem = DocumentsLocation::Problem::HomeRelative;
        return location;
    }
    const std::string home = cleaned(location.home);
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    std::string entry;
    location.path = userDirsEntry(fs::path(config) / "user-dirs.dirs", home, entry) ? fs::path(entry)
                                                                                    : fs::path(home + "/Documents");
    return location;
}

FolderCreation createFolders(const fs::path& folder) {
    fs::path current = folder.root_path();
    for (const fs::path& part : folder.relative_path()) {
        if (part.empty()) continue;
        current /= part;
        if (::mkdir(current.c_str(), 0777) == 0) continue;  // the umask narrows it
        int error = errno;
        if (error == EEXIST) {
            struct stat st {};
            if (::stat(current.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
            error = ENOTDIR;
        }
        return {current, error};
    }
    return {};
}

#endif

}  // namespace pilecalc::platform::os
