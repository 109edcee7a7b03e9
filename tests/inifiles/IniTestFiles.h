// Test helpers: a fresh directory per test, used as the profile directory,
// and whole-file reads and writes that bypass TIniFile.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace lanx::test {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Spit(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

// Sets an environment variable for the life of the object (unset: nullopt).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : FName(name) {
        if (const char* old = std::getenv(name)) FOld = old;
        Set(value);
    }
    ~ScopedEnv() { Set(FOld); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value) setenv(FName, value->c_str(), 1);
        else unsetenv(FName);
    }
    const char* FName;
    std::optional<std::string> FOld;
};

// A new empty directory for one test; LANX_PROFILE_DIR points at its
// "profile" subdirectory (not created) for the test's length.
class IniDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("LANX_TEST_TMP");
        fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
        fs::create_directories(root);
        std::string pattern = (root / "ini-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        FDir = pattern;
        FProfile.emplace("LANX_PROFILE_DIR", (FDir / "profile").string());
    }
    void TearDown() override {
        FProfile.reset();
        std::error_code ec;
        fs::remove_all(FDir, ec);
    }

    // A path in the test's directory, as a string for TIniFile.
    std::string PathOf(const std::string& name) const { return (FDir / name).string(); }
    const fs::path& Dir() const { return FDir; }

private:
    fs::path FDir;
    std::optional<ScopedEnv> FProfile;
};

}  // namespace lanx::test
