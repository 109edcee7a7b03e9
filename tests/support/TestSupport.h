// Helpers for tests that work on files and databases.
#pragma once

#include <string>

namespace lanx {

// A fresh directory for one test, removed with everything in it at the end.
// It lies below $LANX_TEST_TMP (set by ctest) or the system's temporary
// directory.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::string& Path() const { return FPath; }
    // Path + "/" + name.
    std::string File(const std::string& name) const { return FPath + "/" + name; }

private:
    std::string FPath;
};

// Creates the six translation tables with the suffix (".DB", "", ".db" ...)
// in the database file, which is created when it does not exist.
void CreateTranslationTables(const std::string& dbFile, const std::string& suffix = ".DB");

// Runs SQL on a database file (created when missing), for test fixtures.
void RunSql(const std::string& dbFile, const std::string& sql);

}  // namespace lanx
