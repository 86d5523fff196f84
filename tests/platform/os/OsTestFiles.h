// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files and folders for the tests of platform/os, without Qt: a fresh folder per test,
// named in Chinese, and whole-file reads and writes through std::filesystem::path (wide
// names on Windows).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace pilecalc::test {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}

// The names in a folder (files and folders), for "nothing else is left behind".
inline std::set<fs::path> namesIn(const fs::path& folder) {
    std::set<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// A fresh folder "嵌岩桩-<random>" in the system's temporary folder, removed afterwards.
class ScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        m_folder = fs::temp_directory_path() / fs::path(u8"嵌岩桩-");
        m_folder += std::to_string(seed());
        ASSERT_TRUE(fs::create_directory(m_folder));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    const fs::path& folder() const { return m_folder; }

  private:
    fs::path m_folder;
};

}  // namespace pilecalc::test
