// The second process of the fault and load tests.
//
//   lanx-fault-child import DB FILE [BUSY_MS]
//       imports FILE into DB with a TLANX (table extension "DB") and writes
//       the result code, or the error's class and message, to stdout. Exit
//       code: 0 imported, 1 the import returned -255, 2 the database was
//       locked (the busy error), 3 any other error.
//   lanx-fault-child lock DB [JOURNAL_MODE [exclusive]]
//       holds a write transaction on DB, with one new row in "LANXN.DB",
//       writes "locked" to stdout once it holds it, and rolls it back when
//       its standard input ends. With JOURNAL_MODE ("delete", "wal") it
//       puts the database into that journal mode first; with "exclusive"
//       the transaction keeps readers out too (in the rollback journal).
#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <typeinfo>

#include "Clanx.h"

namespace {

int Import(const std::string& db, const std::string& file, int busyMs) {
    using namespace lanx;
    if (busyMs >= 0) SetBusyTimeout(busyMs);
    TComponent owner(nullptr);
    auto* lanx = new TLANX(&owner);
    lanx->SetDatabaseName(db);
    lanx->SetTableExtention("DB");
    try {
        const int16_t result = lanx->ImportFromFile(file);
        std::cout << result << std::endl;
        return result == 0 ? 0 : 1;
    } catch (const EDBEngineError& e) {
        std::cout << "EDBEngineError: " << e.Message() << std::endl;
        const int primary = e.ErrorCode() & 0xFF;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? 2 : 3;
    } catch (const Exception& e) {
        std::cout << typeid(e).name() << ": " << e.Message() << std::endl;
        return 3;
    }
}

int Lock(const std::string& db, const std::string& journalMode, bool exclusive) {
    sqlite3* handle = nullptr;
    const std::string sql = (journalMode.empty() ? "" : "PRAGMA journal_mode=" + journalMode + ";") +
                            (exclusive ? "BEGIN EXCLUSIVE;" : "BEGIN IMMEDIATE;") +
                            R"(INSERT INTO "LANXN.DB" ("NName") VALUES ('held by the child');)";
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::cout << "failed: " << sqlite3_errmsg(handle) << std::endl;
        sqlite3_close_v2(handle);
        return 3;
    }
    std::cout << "locked" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(handle);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "import" && (argc == 4 || argc == 5)) return Import(argv[2], argv[3], argc == 5 ? std::stoi(argv[4]) : -1);
    if (command == "lock" && argc >= 3 && argc <= 5)
        return Lock(argv[2], argc >= 4 ? argv[3] : "", argc == 5 && std::string(argv[4]) == "exclusive");
    std::cerr << "usage: lanx-fault-child import DB FILE [BUSY_MS] | lock DB [JOURNAL_MODE [exclusive]]\n";
    return 64;
}
