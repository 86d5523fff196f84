// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the documents folder and making a folder with its parents, with names in
// Chinese: on Linux the desktop's folder list under a HOME of the test's own, under
// Wine the known folder of the Windows user.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#ifndef _WIN32
#include <unistd.h>
#endif
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/DocumentsLocation.h"
#include "platform/os/OsTestFiles.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace pilecalc::platform::os {
namespace {

namespace fs = std::filesystem;
using test::writeAll;

#ifdef _WIN32

// The documents folder Wine (or Windows) gives the user is found, absolute, and a
// folder once it is prepared.
TEST(DocumentsLocationTest, knownFolderOfTheUserIsFound) {
    // The path is checked only for being absolute, not against a fixed value, since it comes from
    // the user's profile; createFolders runs before is_directory so the check also covers a known
    // folder that does not exist yet.
    const DocumentsLocation location = systemDocumentsLocation();
    EXPECT_EQ(location.problem, DocumentsLocation::Problem::None);
    ASSERT_FALSE(location.path.empty());
    EXPECT_TRUE(location.path.is_absolute()) << location.path.string();
    EXPECT_TRUE(createFolders(location.path).ok());
    EXPECT_TRUE(fs::is_directory(location.path)) << location.path.string();
}

#else

// Sets environment variables for one test and puts them back.
class Environment {
  public:
    // Only the first set of a name saves the variable's value from before the test, so setting
    // HOME twice still lets the destructor bring back the original rather than the first test
    // value.
    void set(const char* name, const std::optional<std::string>& value) {
        bool known = false;
        for (const auto& saved : m_saved) known = known || saved.first == name;
        if (!known) {
            // getenv gives null for an unset variable; saving nullopt then makes the destructor
            // unset it again instead of setting it to an empty string, which the cases treat as a
            // different input (HomeNotSet from both, but reached in two ways).
            const char* old = std::getenv(name);
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        // A nullopt value removes the variable; otherwise the third argument 1 overwrites any
        // value already there.
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : m_saved) value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }

  private:
    // Holds the caller's name pointer itself, so names must outlive the object, as the string
    // literals passed here do.
    std::vector<std::pair<const char*, std::optional<std::string> > > m_saved;
};

struct LocationCase {
    const char* name;
    std::optional<std::string> home;  // "@" stands for the test's folder
    // The bytes written to user-dirs.dirs in the test's config folder; nullopt writes no file at
    // all, so the default of Documents under HOME is used.
    std::optional<std::string> userDirs;
    DocumentsLocation::Problem problem;
    std::string path;  // expected, "@" again the test's folder
};
// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

using Problem = DocumentsLocation::Problem;
// "home_is_cleaned" gives HOME as "<scratch>//home/" and expects "<scratch>/home/Documents", so
// the doubled and trailing separators must be removed; "relative_entry_is_given_as_it_is" expects
// "Docs" unchanged, with no HOME prepended.
const LocationCase kLocations[] = {
    {"no_folder_list_gives_documents_in_home", "@/home", std::nullopt, Problem::None, "@/home/Documents"},
    {"home_is_cleaned", "@//home/", std::nullopt, Problem::None, "@/home/Documents"},
    {"entry_with_home_is_expanded", "@/home", "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n", Problem::None, "@/home/文档"},
    {"absolute_entry_and_trailing_slash", "@/home", "XDG_DOCUMENTS_DIR=\"/srv/共享/\"\r\n", Problem::None, "/srv/共享"},
    {"last_entry_wins_and_others_are_ignored", "@/home",
     "# comment\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\nXDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n",
     Problem::None, "@/home/b"},
    {"relative_entry_is_given_as_it_is", "@/home", "XDG_DOCUMENTS_DIR=Docs\n", Problem::None, "Docs"},
    {"unset_home_is_a_problem", std::nullopt, std::nullopt, Problem::HomeNotSet, ""},
    {"empty_home_is_a_problem", "", std::nullopt, Problem::HomeNotSet, ""},
    {"relative_home_is_a_problem", "eng", std::nullopt, Problem::HomeRelative, ""},
};

class DocumentsLocationCase : public test::ScratchFolder, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(DocumentsLocationCase, isReadFromTheDesktopsFolderList) {
    const LocationCase& c = GetParam();
    // Replaces only a leading '@', e.g. "@/home/文档" becomes "<scratch>/home/文档"; an empty expected
    // path stays empty, which is what the problem rows expect.
    const auto here = [&](std::string text) {
        if (!text.empty() && text[0] == '@') text.replace(0, 1, folder().string());
        return text;
    };
    Environment environment;
    environment.set("HOME", c.home ? std::optional(here(*c.home)) : std::nullopt);
    // Points the config folder into the scratch folder so the user-dirs.dirs of the machine
    // running the tests is never read; the folder is made even when the case writes no file.
    environment.set("XDG_CONFIG_HOME", (folder() / "config").string());
    fs::create_directory(folder() / "config");
    if (c.userDirs) {
        ASSERT_TRUE(writeAll(folder() / "config" / "user-dirs.dirs", *c.userDirs));
    }

    const DocumentsLocation location = systemDocumentsLocation();
    EXPECT_EQ(location.problem, c.problem);
    EXPECT_EQ(location.path.string(), here(c.path));
    // For a relative HOME the raw value is reported as it was given ("eng"), so it is compared
    // with c.home without the '@' substitution.
    if (c.problem == Problem::HomeRelative) {
        EXPECT_EQ(location.home, *c.home);
    }
}

// Names each instantiated test after the case, which works because every name uses only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentsLocationCase, ::testing::ValuesIn(kLocations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentsLocationTest, configFolderDefaultsToDotConfigInHome) {
    // No fixture here, so the folder is named by process id to keep runs in parallel processes
    // apart.
    const fs::path home = fs::temp_directory_path() / ("pilecalc-home-" + std::to_string(::getpid()));
    fs::create_directories(home / ".config");
    ASSERT_TRUE(writeAll(home / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n"));
    Environment environment;
    environment.set("HOME", home.string());
    // With XDG_CONFIG_HOME unset, the folder list must be found in HOME's .config, which is the
    // only place this test writes it.
    environment.set("XDG_CONFIG_HOME", std::nullopt);
    const DocumentsLocation location = systemDocumentsLocation();
    // Removed before the expectation so a failing comparison still leaves no folder behind.
    fs::remove_all(home);
    EXPECT_EQ(location.path, home / "文档");
}

#endif

class FolderCreationTest : public test::ScratchFolder {};

TEST_F(FolderCreationTest, missingFoldersAreMadeWithTheirParents) {
    // Three levels, none existing, so the call must make each parent in turn.
    const fs::path nested = folder() / fs::path(u8"用户") / fs::path(u8"张三") / fs::path(u8"文档");
    EXPECT_TRUE(createFolders(nested).ok());
    EXPECT_TRUE(fs::is_directory(nested));
    // Again: every folder is there already.
    const FolderCreation again = createFolders(nested);
    EXPECT_TRUE(again.ok());
    // On success failed stays empty even when nothing had to be made.
    EXPECT_TRUE(again.failed.empty());
}

TEST_F(FolderCreationTest, aFileInTheWayNamesItsFolderAndTheSystemsError) {
    const fs::path plain = folder() / fs::path(u8"文件");
    ASSERT_TRUE(writeAll(plain, "a file, not a folder"));
#ifdef _WIN32
    const int notAFolder = ERROR_DIRECTORY;
#else
    const int notAFolder = ENOTDIR;
#endif
    // Both the file itself and a path beneath it fail at the same place, the file, so failed names
    // it in both cases.
    for (const fs::path& wanted : {plain, plain / fs::path(u8"文档")}) {
        const FolderCreation made = createFolders(wanted);
        EXPECT_FALSE(made.ok());
        EXPECT_EQ(made.failed, plain);
        EXPECT_EQ(made.error, notAFolder);
    }
    // The failed attempt must not truncate or replace the file in the way.
    EXPECT_EQ(test::readAll(plain), "a file, not a folder");
}

}  // namespace
}  // namespace pilecalc::platform::os
