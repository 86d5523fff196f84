// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Replacing a file so that it is either complete under its name or not changed at all.
// The bytes go to a fresh temporary file in the target's folder (so the final rename
// never crosses file systems); commit() flushes them to the disk, closes the file and
// renames it over the target in one step (rename(2) and a sync of the folder on POSIX,
// MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH on Windows).
// Every write, the flush and the close are checked, so a full disk fails the save
// instead of leaving a short file in place of the old one. Until commit() succeeds the
// target is untouched; a replacement that is discarded, fails or is destroyed
// uncommitted leaves no temporary file.
//
// Standard C++ with POSIX or Win32 only: paths are std::filesystem::path (wide on
// Windows, so file names in Chinese work whatever the ANSI code page), failures are
// the system's error numbers (errno, or GetLastError on Windows) for the caller to word.
#include <cstddef>
#include <filesystem>

namespace pilecalc::platform::os {

enum class TemporaryName {
    // The target's name with a random part: "表格.txt.1a2b3c4d.tmp".
    BesideTarget,
    // An ASCII name, "~pilecalc-1a2b3c4d.tmp": for a library that opens the file itself
    // through a narrow (char) name, see NarrowName.h.
    Ascii,
};

class FileReplacement {
  public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file for target (a symbolic link is followed, so the file it
    // points to is replaced). On POSIX a new file gets the permissions of any newly
    // created file (0666 less the umask); a replaced file keeps its own.
    bool open(const std::filesystem::path& target, TemporaryName naming = TemporaryName::BesideTarget);
    // Writes all bytes, however many system calls that takes.
    bool write(const char* data, std::size_t size);
    // Flushes the bytes written so far to the disk (commit() does it too).
    bool sync();
    // Closes the temporary file but keeps it, so that another writer can open it by its
    // name and write it; commit() then flushes what that writer left in it.
    bool release();
    // Flushes to the disk, closes and renames over the target; false leaves the old
    // target as it was and removes the temporary file. After a failed write or flush
    // it puts nothing in place: a short file never replaces a whole one.
    bool commit();
    // Closes and removes the temporary file; the target is not touched.
    void discard();

    // A replacement is under way: open() succeeded and neither commit() nor discard() ran.
    bool isOpen() const { return !m_temporary.empty(); }
    // The system's error number of the last failure, 0 when none.
    int error() const { return m_error; }
    // The file that commit() replaces (the link's target when a link was named).
    const std::filesystem::path& target() const { return m_target; }
    const std::filesystem::path& temporary() const { return m_temporary; }

  private:
    bool isFileOpen() const;
    bool reopen();
    bool closeFile(bool flush);
    void fail(int systemError) { m_error = systemError; }
    void fail();  // with the error the last system call left
    void removeTemporary();

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_error = 0;
    bool m_broken = false;  // a write or flush failed
#ifdef _WIN32
    void* m_handle = nullptr;  // HANDLE; null when closed
#else
    int m_fd = -1;
#endif
};

}  // namespace pilecalc::platform::os
