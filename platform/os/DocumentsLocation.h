// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the system keeps the user's documents, and making a folder with its parents.
// Standard C++ with POSIX or Win32 only; the caller words the problems.
#include <filesystem>
#include <string>

namespace pilecalc::platform::os {

struct DocumentsLocation {
    enum class Problem {
        None,
        HomeNotSet,    // POSIX: HOME is unset or empty
        HomeRelative,  // POSIX: HOME is not an absolute path
    };
    // As the system names it, not checked and not created; empty when it names none.
    std::filesystem::path path;
    Problem problem = Problem::None;
    std::string home;  // HOME as set, for the message about it
};

// Windows: the known folder FOLDERID_Documents (SHGetKnownFolderPath), wherever the
// user has moved it (OneDrive, another drive). Elsewhere: the desktop's folder list,
// XDG_DOCUMENTS_DIR in $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default) with
// $HOME expanded, else $HOME/Documents.
DocumentsLocation systemDocumentsLocation();

struct FolderCreation {
    std::filesystem::path failed;  // the folder that could not be made
    int error = 0;                 // the system's error number (errno, or GetLastError)
    bool ok() const { return error == 0; }
};

// Makes an absolute folder and every missing parent, as desktop programs do for the
// documents folder. A name taken by a file is reported as ENOTDIR (ERROR_DIRECTORY on
// Windows). On POSIX the folders get 0777 less the umask.
FolderCreation createFolders(const std::filesystem::path& folder);

}  // namespace pilecalc::platform::os
