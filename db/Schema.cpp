/*
 * Fills the table suffix into the translation tables' script and runs SQL on SQLite files. Each
 * run opens its own connection and closes it again, also on failure.
 */
#include "Schema.h"

#include <sqlite3.h>

#include <cstdio>

#include "DB.h"
#include "lanx_tables_sql.h"

namespace lanx {

std::string TranslationTablesSql(const std::string& suffix) {
    // The suffix stands inside quoted identifiers.
    std::string quoted;
    for (char c : suffix) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    std::string sql = kLanxTablesSql;
    const std::string mark = "@EXT@";
    // The search resumes behind the inserted text, so a suffix containing "@EXT@" cannot make the
    // loop endless.
    for (size_t p = sql.find(mark); p != std::string::npos; p = sql.find(mark, p + quoted.size()))
        sql.replace(p, mark.size(), quoted);
    return sql;
}

void ExecuteSql(const std::string& dbFile, const std::string& sql) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close.
        const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw EDBEngineError(Format("Datenbank '%s': %s", {dbFile, msg}), rc);
    }
    sqlite3_close_v2(db);
}

void CreateDatabase(const std::string& dbFile, const std::vector<std::string>& scripts) {
    // Side files left from the old database would otherwise be taken for the new one's.
    for (const char* ext : {"", "-wal", "-shm", "-journal"}) std::remove((dbFile + ext).c_str());
    ExecuteSql(dbFile, "PRAGMA journal_mode=WAL;");
    for (const auto& sql : scripts) ExecuteSql(dbFile, sql);
}

}  // namespace lanx
