// Fixture for the data-access tests: a fresh database file per test and an
// owner for the tables.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "DBTables.h"
#include "TestSupport.h"

namespace lanx {

class DbTest : public ::testing::Test {
protected:
    TTempDir FDir;
    std::string FDb = FDir.File("test.db");
    TComponent FOwner{nullptr};

    // A table object on FDb, opened on the given index.
    TTable* OpenTable(const std::string& name, const std::string& indexName = "") {
        auto* t = new TTable(&FOwner);
        t->SetDatabaseName(FDb);
        t->SetTableName(name);
        t->SetIndexName(indexName);
        t->Open();
        return t;
    }

    // Values of one column, from the current row to the end.
    static std::vector<std::string> Column(TTable* t, const std::string& field) {
        std::vector<std::string> r;
        for (; !t->Eof(); t->Next()) r.push_back(t->FieldByName(field)->AsString());
        return r;
    }
    static std::vector<std::string> ColumnBackwards(TTable* t, const std::string& field) {
        std::vector<std::string> r;
        for (t->Last(); !t->Bof(); t->Prior()) r.push_back(t->FieldByName(field)->AsString());
        return r;
    }

    // One value read straight from the database file.
    std::string Scalar(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(FDb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        std::string r = "<error>";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
            const int rc = sqlite3_step(s);
            if (rc == SQLITE_ROW)
                r = sqlite3_column_type(s, 0) == SQLITE_NULL ? "<null>"
                                                             : reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            else if (rc == SQLITE_DONE)
                r = "<none>";
        }
        sqlite3_finalize(s);
        sqlite3_close_v2(db);
        return r;
    }

    // The translation tables with languages (display names in the order of
    // their LIDs 1, 2, 3) and a settings row for the first and third.
    void MakeLanguages() {
        CreateTranslationTables(FDb, ".DB");
        RunSql(FDb, R"(
            INSERT INTO "LANXL.DB" VALUES (1, 'en', 'US', 'English');
            INSERT INTO "LANXL.DB" VALUES (2, 'de', 'DE', 'deutsch');
            INSERT INTO "LANXL.DB" VALUES (3, 'fr', 'FR', 'Français');
            INSERT INTO "LANXE.DB" ("LID", "CurrencyString", "CurrencyDecimals") VALUES (1, '$', 2);
            INSERT INTO "LANXE.DB" ("LID", "CurrencyString", "CurrencyDecimals") VALUES (3, 'EUR', 3);
        )");
    }
};

}  // namespace lanx
