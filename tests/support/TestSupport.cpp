/*
 * Gives a test a scratch directory that lives as long as its TTempDir object, and passes fixture
 * SQL on to ExecuteSql.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "Schema.h"

namespace lanx {

TTempDir::TTempDir() {
    const char* base = std::getenv("LANX_TEST_TMP");
    // An empty LANX_TEST_TMP counts as unset.
    std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(root);
    std::string tmpl = (root / "lanx-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and tmpl
    // then holds the real path.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary directory in " + root.string());
    FPath = tmpl;
}

TTempDir::~TTempDir() {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(FPath, ec);
}

void CreateTranslationTables(const std::string& dbFile, const std::string& suffix) {
    ExecuteSql(dbFile, TranslationTablesSql(suffix));
}

void RunSql(const std::string& dbFile, const std::string& sql) { ExecuteSql(dbFile, sql); }

}  // namespace lanx
