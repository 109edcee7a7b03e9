// Building SQLite databases from SQL: the translation tables' script and
// any further scripts (the demo's data).
#pragma once

#include <string>
#include <vector>

namespace lanx {

// The script that creates the six translation tables with the suffix
// (taken literally: ".DB", "" or ".db").
std::string TranslationTablesSql(const std::string& suffix);

// Runs SQL on a database file, creating the file when it does not exist.
// Raises EDBEngineError naming the file when a statement fails.
void ExecuteSql(const std::string& dbFile, const std::string& sql);

// Creates a new database file (an existing one is replaced) from scripts.
void CreateDatabase(const std::string& dbFile, const std::vector<std::string>& scripts);

}  // namespace lanx
