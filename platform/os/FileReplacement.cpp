// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pilecalc::platform::os {
namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 64;
// Links followed to the file they name before giving up (the kernel allows 40).
constexpr int kLinkLimit = 40;

std::string randomPart() {
    // Saves run on worker threads: each has its own generator.
    thread_local std::mt19937 generator{std::random_device{}()};
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(generator()));
    return text;
}

// Candidate names of the temporary file, in the target's folder so that the final
// rename never crosses file systems.
fs::path temporaryNameFor(const fs::path& target, TemporaryName naming) {
    std::string suffix = naming == TemporaryName::Ascii ? "~pilecalc-" : ".";
    suffix += randomPart();
    suffix += ".tmp";
    if (naming == TemporaryName::Ascii) return target.parent_path() / suffix;
    fs::path name = target;
    name += suffix;
    return name;
}

// The file a link names, through any chain of links; the path itself when it is no
// link (or cannot be read as one).
fs::path followLinks(const fs::path& path) {
    fs::path current = path;
    for (int i = 0; i < kLinkLimit; ++i) {
        std::error_code error;
        if (!fs::is_symlink(current, error)) break;
        const fs::path next = fs::read_symlink(current, error);
        if (error) break;
        current = next.is_absolute() ? next : (current.parent_path() / next).lexically_normal();
    }
    return current;
}

#ifndef _WIN32
// A write that moves no byte and reports no error can only mean the device is full.
int errnoOr(int fallback) { return errno != 0 ? errno : fallback; }
#endif

}  // namespace

FileReplacement::~FileReplacement() { discard(); }

bool FileReplacement::release() {
    if (!isFileOpen()) return false;
    if (closeFile(false)) return true;
    removeTemporary();
    return false;
}

bool FileReplacement::commit() {
    if (!isOpen()) return false;
    if (m_broken) {
        discard();
        return false;
    }
    // Written by another writer after release(): flushed through a handle of our own.
    bool ok = isFileOpen() || reopen();
    ok = ok && closeFile(true);
#ifdef _WIN32
    if (ok && !MoveFileExW(m_temporary.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail();
        ok = false;
    }
#else
    if (ok && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        fail(errnoOr(EIO));
        ok = false;
    }
#endif
    if (!ok) {
        removeTemporary();
        return false;
    }
    m_temporary.clear();
#ifndef _WIN32
    // The new name itself is made durable too; a folder that cannot be synced (some
    // network file systems) does not undo a save that has already taken place.
    const fs::path folder = m_target.has_parent_path() ? m_target.parent_path() : fs::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
#endif
    return true;
}

void FileReplacement::discard() {
    if (isFileOpen()) closeFile(false);
    removeTemporary();
}

#ifdef _WIN32

void FileReplacement::fail() { m_error = static_cast<int>(GetLastError()); }

bool FileReplacement::isFileOpen() const { return m_handle != nullptr; }

bool FileReplacement::open(const fs::path& target, TemporaryName naming) {
    discard();
    m_error = 0;
    m_broken = false;
    m_target = followLinks(target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path candidate = temporaryNameFor(m_target, naming);
        HANDLE h =
            CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            m_handle = h;
            m_temporary = candidate;
            return true;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            fail(static_cast<int>(error));
            return false;
        }
    }
    fail(ERROR_FILE_EXISTS);
    return false;
}

bool FileReplacement::reopen() {
    HANDLE h =
        CreateFileW(m_temporary.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fail();
        return false;
    }
    m_handle = h;
    return true;
}

bool FileReplacement::write(const char* data, std::size_t size) {
    if (!m_handle) return false;
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(size > (1u << 30) ? (1u << 30) : size);
        DWORD written = 0;
        if (!WriteFile(static_cast<HANDLE>(m_handle), data, piece, &written, nullptr)) {
            fail();
            m_broken = true;
            return false;
        }
        if (written == 0) {
            fail(ERROR_DISK_FULL);
            m_broken = true;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool FileReplacement::sync() {
    if (!m_handle) return false;
    if (FlushFileBuffers(static_cast<HANDLE>(m_handle))) return true;
    fail();
    m_broken = true;
    return false;
}

bool FileReplacement::closeFile(bool flush) {
    HANDLE h = static_cast<HANDLE>(m_handle);
    m_handle = nullptr;
    bool ok = !flush || FlushFileBuffers(h) != 0;
    if (!ok) fail();
    if (!CloseHandle(h) && ok) {
        fail();
        ok = false;
    }
    return ok;
}

void FileReplacement::removeTemporary() {
    if (m_temporary.empty()) return;
    DeleteFileW(m_temporary.c_str());
    m_temporary.clear();
}

#else

void FileReplacement::fail() { m_error = errnoOr(EIO); }

bool FileReplacement::isFileOpen() const { return m_fd >= 0; }

bool FileReplacement::open(const fs::path& target, TemporaryName naming) {
    discard();
    m_error = 0;
    m_broken = false;
    m_target = followLinks(target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path candidate = temporaryNameFor(m_target, naming);
        // 0666: the umask takes off what the user does not give new files.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temporary = candidate;
            // A file that is replaced keeps the permissions its owner gave it.
            struct stat old {};
            if (::stat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
                (void)::fchmod(fd, old.st_mode & 07777);
            }
            return true;
        }
        if (errno != EEXIST) {
            fail(errno);
            return false;
        }
    }
    fail(EEXIST);
    return false;
}

bool FileReplacement::reopen() {
    const int fd = ::open(m_temporary.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        fail();
        return false;
    }
    m_fd = fd;
    return true;
}

bool FileReplacement::write(const char* data, std::size_t size) {
    if (m_fd < 0) return false;
    while (size > 0) {
        errno = 0;
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail();
            m_broken = true;
            return false;
        }
        if (written == 0) {
            fail(ENOSPC);
            m_broken = true;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool FileReplacement::sync() {
    if (m_fd < 0) return false;
    while (::fsync(m_fd) != 0) {
        if (errno == EINTR) continue;
        fail();
        m_broken = true;
        return false;
    }
    return true;
}

bool FileReplacement::closeFile(bool flush) {
    const int fd = m_fd;
    m_fd = -1;
    bool ok = true;
    // Delayed allocation: a full disk may show only here.
    while (flush && ::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        fail();
        ok = false;
        break;
    }
    // close() is not retried after EINTR: the descriptor is gone either way on Linux.
    if (::close(fd) != 0 && ok && errno != EINTR) {
        fail();
        ok = false;
    }
    return ok;
}

void FileReplacement::removeTemporary() {
    if (m_temporary.empty()) return;
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

#endif

}  // namespace pilecalc::platform::os
