// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file safely, with file and folder names in Chinese: the new file appears
// whole under its name or not at all, the earlier one stays until then, and no
// temporary file is left behind. The same tests run on Linux and, cross-compiled, under
// Wine in a Chinese and in a western code page.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/os/FileReplacement.h"
#include "platform/os/NarrowName.h"
#include "platform/os/OsTestFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>

#include <csignal>
#endif

namespace pilecalc::platform::os {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using test::readAll;
using test::writeAll;

// A file of a few blocks, so a replacement that kept part of the old one would show.
std::string contentOf(const char* what, std::size_t lines) {
    std::string bytes;
    for (std::size_t i = 0; i < lines; ++i)
        bytes += std::string(what) + " ZH1  圆  桩  1000  1.0d  25.00  是  0.70\r\n";
    return bytes;
}

struct NameCase {
    const char* name;
    const char8_t* folder;  // made inside the scratch folder; empty for the scratch folder itself
    const char8_t* file;
    bool earlier;  // an earlier file of that name is replaced
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase kNames[] = {
    {"chinese_file_created", u8"", u8"嵌岩桩计算书(依据JTS167-4-2012)_文本.txt", false},
    {"chinese_file_replaced", u8"", u8"嵌岩桩计算书(依据JTS167-4-2012)_表格.txt", true},
    {"chinese_file_in_chinese_folder_replaced", u8"张三的文档", u8"嵌岩桩优化计算原始结果.txt", true},
    {"ascii_file_in_chinese_folder_created", u8"文档", u8"table.txt", false},
    {"ascii_names_replaced", u8"docs", u8"table.txt", true},
};

class Replacement : public test::ScratchFolder, public ::testing::WithParamInterface<NameCase> {
  protected:
    fs::path prepare(const NameCase& c) {
        fs::path where = folder();
        if (*c.folder) {
            where /= fs::path(c.folder);
            fs::create_directory(where);
        }
        return where / fs::path(c.file);
    }
};

TEST_P(Replacement, newFileAppearsWholeOnlyAtCommitAndNothingElseIsLeft) {
    const NameCase& c = GetParam();
    const fs::path target = prepare(c);
    const std::string earlier = contentOf("earlier", 3000);
    if (c.earlier) {
        ASSERT_TRUE(writeAll(target, earlier));
    }
    const std::string fresh = contentOf("new", 5000);

    FileReplacement file;
    ASSERT_TRUE(file.open(target)) << file.error();
    EXPECT_EQ(file.temporary().parent_path(), target.parent_path());
    ASSERT_TRUE(file.write(fresh.data(), 1000));
    ASSERT_TRUE(file.write(fresh.data() + 1000, fresh.size() - 1000));
    ASSERT_TRUE(file.sync());
    // Until the commit the old file is all there is under the name.
    EXPECT_EQ(fs::exists(target), c.earlier);
    if (c.earlier) {
        EXPECT_EQ(readAll(target), earlier);
    }
    EXPECT_EQ(namesIn(target.parent_path()).size(), c.earlier ? 2u : 1u);

    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.error(), 0);
    EXPECT_EQ(readAll(target), fresh);
    EXPECT_EQ(namesIn(target.parent_path()), std::set<fs::path>{target.filename()});
}

TEST_P(Replacement, discardedOrAbandonedReplacementKeepsTheEarlierFile) {
    const NameCase& c = GetParam();
    const fs::path target = prepare(c);
    const std::string earlier = contentOf("earlier", 10);
    if (c.earlier) {
        ASSERT_TRUE(writeAll(target, earlier));
    }
    {
        FileReplacement file;
        ASSERT_TRUE(file.open(target));
        ASSERT_TRUE(file.write("half", 4));
        file.discard();
        EXPECT_FALSE(file.isOpen());
    }
    {
        FileReplacement file;  // destroyed without commit, as when a save throws
        ASSERT_TRUE(file.open(target));
        ASSERT_TRUE(file.write("half", 4));
    }
    EXPECT_EQ(fs::exists(target), c.earlier);
    if (c.earlier) {
        EXPECT_EQ(readAll(target), earlier);
    }
    const std::set<fs::path> left = namesIn(target.parent_path());
    EXPECT_EQ(left, c.earlier ? std::set<fs::path>{target.filename()} : std::set<fs::path>{});
}

// What libxlsxwriter does with the temporary file: opens it with fopen by its narrow
// name, writes it and closes it; the replacement then flushes and renames it. In a
// western code page a Chinese folder has no narrow name of its own.
TEST_P(Replacement, libraryWritesTheFileByItsNarrowName) {
    const NameCase& c = GetParam();
    const fs::path target = prepare(c);
    const std::string earlier = contentOf("earlier", 10);
    if (c.earlier) {
        ASSERT_TRUE(writeAll(target, earlier));
    }
    const std::string fresh = contentOf("workbook", 2000);

    FileReplacement file;
    ASSERT_TRUE(file.open(target, TemporaryName::Ascii)) << file.error();
    for (const char8_t ch : file.temporary().filename().u8string()) EXPECT_LT(static_cast<unsigned>(ch), 0x80u);
    ASSERT_TRUE(file.release());
    EXPECT_TRUE(file.isOpen());
    int error = 0;
    const auto name = narrowName(file.temporary(), error);
    ASSERT_TRUE(name.has_value()) << error;
    std::FILE* stream = std::fopen(name->c_str(), "wb");
    ASSERT_NE(stream, nullptr) << *name;
    EXPECT_EQ(std::fwrite(fresh.data(), 1, fresh.size(), stream), fresh.size());
    ASSERT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(fs::exists(target), c.earlier);

    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(readAll(target), fresh);
    EXPECT_EQ(namesIn(target.parent_path()), std::set<fs::path>{target.filename()});
}

INSTANTIATE_TEST_SUITE_P(Names, Replacement, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

class FailedReplacement : public test::ScratchFolder {};

// A name taken by a folder: the rename fails, the folder and what is in it stay, the
// temporary file goes.
TEST_F(FailedReplacement, commitOverAFolderFailsAndLeavesTheFolder) {
    const fs::path target = folder() / fs::path(u8"嵌岩桩计算书_文本.txt");
    ASSERT_TRUE(fs::create_directory(target));
    ASSERT_TRUE(writeAll(target / fs::path(u8"里面.txt"), "inside"));
    for (const TemporaryName naming : {TemporaryName::BesideTarget, TemporaryName::Ascii}) {
        FileReplacement file;
        ASSERT_TRUE(file.open(target, naming));
        ASSERT_TRUE(file.write("new", 3));
        EXPECT_FALSE(file.commit());
#ifdef _WIN32
        EXPECT_EQ(file.error(), ERROR_ACCESS_DENIED);
#else
        EXPECT_EQ(file.error(), EISDIR);
#endif
        EXPECT_FALSE(file.isOpen());
        EXPECT_TRUE(fs::is_directory(target));
        EXPECT_EQ(readAll(target / fs::path(u8"里面.txt")), "inside");
        EXPECT_EQ(namesIn(folder()), std::set<fs::path>{target.filename()});
    }
}

TEST_F(FailedReplacement, missingFolderIsReportedWithTheSystemsError) {
    const fs::path target = folder() / fs::path(u8"没有的文件夹") / fs::path(u8"表格.txt");
    FileReplacement file;
    EXPECT_FALSE(file.open(target));
#ifdef _WIN32
    EXPECT_EQ(file.error(), ERROR_PATH_NOT_FOUND);
#else
    EXPECT_EQ(file.error(), ENOENT);
#endif
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.write("x", 1));
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(namesIn(folder()).empty());
}

#ifndef _WIN32
class Links : public test::ScratchFolder {};

// A link to a link to the result file: the file at the end is replaced, both links stay.
TEST_F(Links, chainIsFollowedToTheFileAndTheLinksStay) {
    const fs::path real = folder() / fs::path(u8"真实.txt");
    const fs::path first = folder() / fs::path(u8"链接一.txt");
    const fs::path second = folder() / fs::path(u8"链接二.txt");
    ASSERT_TRUE(writeAll(real, "old"));
    fs::create_symlink(real.filename(), first);  // relative, as ln -s writes it
    fs::create_symlink(first, second);
    FileReplacement file;
    ASSERT_TRUE(file.open(second));
    EXPECT_EQ(file.target(), real);
    ASSERT_TRUE(file.write("new", 3));
    ASSERT_TRUE(file.commit());
    EXPECT_TRUE(fs::is_symlink(first));
    EXPECT_TRUE(fs::is_symlink(second));
    EXPECT_EQ(readAll(real), "new");
}

// A file-size limit (with SIGXFSZ ignored) makes a write fail as a full disk does: the
// earlier file stays byte for byte, the error is the system's, nothing is left behind.
TEST_F(FailedReplacement, failedWriteKeepsTheEarlierFile) {
    const fs::path target = folder() / fs::path(u8"嵌岩桩计算书_文本.txt");
    const std::string earlier = contentOf("earlier", 3000);
    ASSERT_TRUE(writeAll(target, earlier));
    const std::string fresh = contentOf("new", 8000);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    FileReplacement file;
    const bool opened = file.open(target);
    const bool written = opened && file.write(fresh.data(), fresh.size());
    const int error = file.error();
    const bool committed = opened && file.commit();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(opened);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, EFBIG);
    EXPECT_FALSE(committed);  // nothing half-written is put in place
    file.discard();
    EXPECT_EQ(readAll(target), earlier);
    EXPECT_EQ(namesIn(folder()), std::set<fs::path>{target.filename()});
}
#endif

}  // namespace
}  // namespace pilecalc::platform::os
