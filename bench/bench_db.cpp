// Data access over SQLite: FindKey against a raw prepared lookup on the same
// 100,000-row table, Next over the whole table, AppendRecord throughput.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "DBTables.h"

using namespace lanx;

namespace {

constexpr int kRows = 100000;

// Steps of 7919 keep consecutive lookups away from neighbouring rows: i = 1 gives name7919, i = 2
// gives name15838 and i = 13 gives 102947 % 100000, so name2947.
std::string Key(int i) { return "name" + std::to_string(i * 7919 % kRows); }

// A database with the table "B" of kRows rows, built once per process.
class TBenchDb {
public:
    TBenchDb() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lanx-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        FDir = tmpl;
        FFile = FDir + "/bench.db";
        sqlite3* db = nullptr;
        sqlite3_open_v2(FFile.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // WAL mode is stored in the database file, so connections opened later use it too. The
        // last BEGIN stays open until the COMMIT below, so the rows go in as one transaction
        // instead of one per insert.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL;"
                     "CREATE TABLE \"B\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"name\" VARCHAR(255), "
                     "\"num\" INTEGER, \"text\" VARCHAR(255));"
                     "CREATE INDEX \"B.name\" ON \"B\" (\"name\");"
                     "CREATE INDEX \"B.nocase\" ON \"B\" (\"name\" COLLATE NOCASE);"
                     "CREATE TABLE \"A\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"name\" VARCHAR(255), "
                     "\"num\" INTEGER);"
                     "CREATE INDEX \"A.name\" ON \"A\" (\"name\");"
                     "BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO \"B\" (\"name\", \"num\", \"text\") VALUES (?, ?, ?)", -1, &s, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const std::string name = "name" + std::to_string(i);
            // The binding outlives name, which dies at the end of each pass, so SQLite takes a
            // copy. The literal bound to the third parameter lives as long as the program and
            // needs none.
            sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 2, i);
            sqlite3_bind_text(s, 3, "some caption text of a row", -1, SQLITE_STATIC);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
    ~TBenchDb() { std::filesystem::remove_all(FDir); }
    const std::string& File() const { return FFile; }

private:
    std::string FDir, FFile;
};

// The first call builds the database, and the benchmarks reach it before their timing loops, so
// the build is not measured.
TBenchDb& Db() {
    static TBenchDb db;
    return db;
}

TTable* OpenTable(TComponent& owner, const char* name, const char* index) {
    auto* t = new TTable(&owner);
    t->SetDatabaseName(Db().File());
    t->SetTableName(name);
    t->SetIndexName(index);
    t->Open();
    return t;
}

void BM_FindKey_Table(benchmark::State& state) {
    TComponent owner(nullptr);
    TTable* t = OpenTable(owner, "B", "name");
    int i = 0;
    for (auto _ : state) {
        // Building the key string is timed here as it is in the raw lookup, so both sides carry
        // that cost.
        const bool found = t->FindKey({Key(i++)});
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(t->Fields(2)->AsInteger());
    }
}
BENCHMARK(BM_FindKey_Table);

// A lookup on a prepared statement that reads the same columns as the
// table's row; `bind` binds the key of iteration i.
template <class Bind>
void RawLookup(benchmark::State& state, const char* sql, Bind bind) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Db().File().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    int i = 0;
    for (auto _ : state) {
        bind(s, i++);
        if (sqlite3_step(s) == SQLITE_ROW) {
            // Column 0 is the rowid, so name is 2, num 3 and text 4, and a statement passed in
            // must select in that order. Neither text may be NULL, since a std::string cannot be
            // built from a null pointer; the rows of B have both set.
            std::string name(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
            std::string text(reinterpret_cast<const char*>(sqlite3_column_text(s, 4)));
            benchmark::DoNotOptimize(sqlite3_column_int64(s, 1));
            benchmark::DoNotOptimize(name);
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(sqlite3_column_int(s, 3));
        }
        // After one row the statement is still active. Without the reset the next bind would fail
        // with SQLITE_MISUSE.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
}

void BM_FindKey_RawSqlite(benchmark::State& state) {
    RawLookup(state, "SELECT rowid, \"id\", \"name\", \"num\", \"text\" FROM \"B\" WHERE \"name\" = ? LIMIT 1",
              [](sqlite3_stmt* s, int i) {
                  const std::string key = Key(i);
                  // key is gone when the lambda returns, before the step reads it, so the binding
                  // must hold its own copy.
                  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
              });
}
BENCHMARK(BM_FindKey_RawSqlite);

void BM_FindKey_Table_PrimaryKey(benchmark::State& state) {
    TComponent owner(nullptr);
    TTable* t = OpenTable(owner, "B", "");
    int i = 0;
    for (auto _ : state) {
        // Ids start at 1, hence the added 1: i = 13 gives 2948, the id of name2947, which is the
        // row Key(13) names.
        benchmark::DoNotOptimize(t->FindKey({1 + (i++ * 7919) % kRows}));
        benchmark::DoNotOptimize(t->Fields(2)->AsInteger());
    }
}
BENCHMARK(BM_FindKey_Table_PrimaryKey);

void BM_FindKey_RawSqlite_PrimaryKey(benchmark::State& state) {
    RawLookup(state, "SELECT rowid, \"id\", \"name\", \"num\", \"text\" FROM \"B\" WHERE \"id\" = ?",
              [](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, 1, 1 + (i * 7919) % kRows); });
}
BENCHMARK(BM_FindKey_RawSqlite_PrimaryKey);

// Next over all rows of the table, in the order of an index: "name"
// (binary) or "nocase".
void BM_Next_WholeTable(benchmark::State& state) {
    TComponent owner(nullptr);
    TTable* t = OpenTable(owner, "B", state.range(0) ? "nocase" : "name");
    int64_t rows = 0;
    for (auto _ : state) {
        // rows adds up over all passes, so it is not multiplied by the iterations below.
        for (t->First(); !t->Eof(); t->Next()) ++rows;
    }
    state.SetItemsProcessed(rows);
}
BENCHMARK(BM_Next_WholeTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Next over the rows of a range (a tenth of the table).
void BM_Next_Range(benchmark::State& state) {
    TComponent owner(nullptr);
    TTable* t = OpenTable(owner, "B", "name");
    // The two name assignments are told apart only by the SetRange call before each. In text order
    // name5, name50 and so on up to name59999 lie between the bounds, 1 + 10 + 100 + 1,000 +
    // 10,000 = 11,111 rows, while name60 sorts after name6.
    t->SetRangeStart();
    t->FieldByName("name")->SetAsString("name5");
    t->SetRangeEnd();
    t->FieldByName("name")->SetAsString("name6");
    t->ApplyRange();
    int64_t rows = 0;
    for (auto _ : state) {
        for (t->First(); !t->Eof(); t->Next()) ++rows;
    }
    state.SetItemsProcessed(rows);
}
BENCHMARK(BM_Next_Range)->Unit(benchmark::kMillisecond);

void BM_AppendRecord(benchmark::State& state) {
    TComponent owner(nullptr);
    TTable* t = OpenTable(owner, "A", "name");
    int i = 0;
    // Braced elements are evaluated left to right, so the third one sees i already incremented:
    // the first row is appended0 with 1. After the loop i is the number of rows appended.
    for (auto _ : state) t->AppendRecord({0, "appended" + std::to_string(i++), i});
    state.SetItemsProcessed(i);
}
BENCHMARK(BM_AppendRecord);

}  // namespace
