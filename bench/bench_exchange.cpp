// Export and import of a language of N message strings and N captions over
// 200 types, against raw baselines on the same rows:
//   - the export against a raw dump (prepared SELECTs written to a text file),
//   - the import against a raw find-then-write of the same rows through
//     prepared statements (each row looked for by its key and inserted when
//     it is not there), all in one transaction, and the same with a commit
//     per row, as an import without batches writes;
//   - raw prepared INSERTs alone, one autocommit insert per row.
// Run with N = 10,000 and 100,000; items are the rows written (strings,
// captions and, for the import, the names the captions need).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "Clanx.h"
#include "Schema.h"

using namespace lanx;

namespace {

constexpr int kTypes = 200;
constexpr const char* kLanguage = "English (US)";
// The language's settings row (English (US)), its LID bound as parameter 1.
constexpr const char* kInsertSettings = R"(INSERT INTO "LANXE.DB" VALUES (?, '$', 0, 0, ',', '.', 2, '/', 'm/d/yy',
    'dddd, mmmm d, yyyy', ':', 'AM', 'PM', 'h:nn AMPM', 'h:nn:ss AMPM',
    'Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec',
    'January|February|March|April|May|June|July|August|September|October|November|December',
    'Sun|Mon|Tue|Wed|Thu|Fri|Sat', 'Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday'))";

std::string TypeName(int t) { return "TType" + std::to_string(t); }
std::string CompName(int i) { return "Component" + std::to_string(i); }
std::string Caption(int i) { return "Caption of component " + std::to_string(i); }
std::string Hint(int i) { return "Short hint " + std::to_string(i) + "|The long hint of component " + std::to_string(i); }
std::string Message(int i) { return "Message string number " + std::to_string(i) + "\\nwith a second line"; }

void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

sqlite3* OpenDb(const std::string& file) {
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    Check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), db);
    return db;
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    Check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), db);
    return s;
}

void BindText(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Step(sqlite3_stmt* s) {
    Check(sqlite3_step(s), sqlite3_db_handle(s));
    sqlite3_reset(s);
}

// Writes the rows of one language: the language, 200 types, n names, n
// captions and n strings, and a settings row, through prepared statements in
// whatever transaction the caller holds. The captions come type by type, n /
// 200 components each, as an import writes them.
void InsertLanguage(sqlite3* db, int n) {
    sqlite3_stmt* lang = Prepare(db, R"(INSERT INTO "LANXL.DB" VALUES (NULL, 'en', 'US', ?))");
    BindText(lang, 1, kLanguage);
    Step(lang);
    sqlite3_finalize(lang);
    const sqlite3_int64 lid = sqlite3_last_insert_rowid(db);

    sqlite3_stmt* type = Prepare(db, R"(INSERT INTO "LANXT.DB" VALUES (NULL, ?, ?))");
    for (int t = 1; t <= kTypes; ++t) {
        BindText(type, 1, TypeName(t));
        sqlite3_bind_int(type, 2, t);
        Step(type);
    }
    sqlite3_finalize(type);

    sqlite3_stmt* name = Prepare(db, R"(INSERT INTO "LANXN.DB" VALUES (NULL, ?))");
    sqlite3_stmt* caption = Prepare(db, R"(INSERT INTO "LANXC.DB" VALUES (?, ?, ?, ?, ?))");
    for (int i = 0; i < n; ++i) {
        BindText(name, 1, CompName(i));
        Step(name);
        sqlite3_bind_int64(caption, 1, lid);
        sqlite3_bind_int(caption, 2, 1 + static_cast<int>(static_cast<int64_t>(i) * kTypes / n));
        sqlite3_bind_int64(caption, 3, sqlite3_last_insert_rowid(db));
        BindText(caption, 4, Caption(i));
        BindText(caption, 5, Hint(i));
        Step(caption);
    }
    sqlite3_finalize(name);
    sqlite3_finalize(caption);

    sqlite3_stmt* text = Prepare(db, R"(INSERT INTO "LANXS.DB" VALUES (?, ?, ?))");
    for (int i = 0; i < n; ++i) {
        sqlite3_bind_int64(text, 1, lid);
        sqlite3_bind_int(text, 2, i);
        BindText(text, 3, Message(i));
        Step(text);
    }
    sqlite3_finalize(text);

    sqlite3_stmt* settings = Prepare(db, kInsertSettings);
    sqlite3_bind_int64(settings, 1, lid);
    Step(settings);
    sqlite3_finalize(settings);
}

// A directory for the run: an empty database to copy, and per n a database
// holding the language and the exchange file exported from it.
class TBenchData {
public:
    TBenchData() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lanx-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        FDir = tmpl;
        ExecuteSql(Empty(), TranslationTablesSql(".DB"));
        sqlite3* db = OpenDb(Empty());
        sqlite3_close_v2(db);
    }
    ~TBenchData() { std::filesystem::remove_all(FDir); }

    std::string Empty() const { return FDir + "/empty.db"; }
    std::string File(const std::string& name) const { return FDir + "/" + name; }

    // A new copy of the empty database.
    std::string FreshDb() {
        const std::string file = File("fresh" + std::to_string(FCounter++) + ".db");
        std::filesystem::copy_file(Empty(), file);
        return file;
    }
    static void RemoveDb(const std::string& file) {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
    }

    // The database with the language of n rows, built in one transaction.
    const std::string& Source(int n) {
        std::string& file = FSources[n];
        if (file.empty()) {
            file = FreshDb();
            sqlite3* db = OpenDb(file);
            Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
            InsertLanguage(db, n);
            Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
            sqlite3_close_v2(db);
        }
        return file;
    }

    // The exchange file of the language of n rows, as the export writes it.
    const std::string& Exported(int n) {
        std::string& file = FExports[n];
        if (file.empty()) {
            file = File("exported" + std::to_string(n) + ".ini");
            TLANX lanx(nullptr);
            lanx.SetDatabaseName(Source(n));
            lanx.SetTableExtention("DB");
            if (lanx.ExportToFile(kLanguage, file) != 0) std::abort();
        }
        return file;
    }

private:
    std::string FDir;
    int FCounter = 0;
    std::map<int, std::string> FSources;
    std::map<int, std::string> FExports;
};

TBenchData& Data() {
    static TBenchData data;
    return data;
}

void Rows(benchmark::State& state, int64_t perIteration) {
    state.SetItemsProcessed(state.iterations() * perIteration);
}

// ---------------------------------------------------------------------------
// Export

void BM_Export(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TLANX lanx(nullptr);
    lanx.SetDatabaseName(Data().Source(n));
    lanx.SetTableExtention("DB");
    const std::string file = Data().File("export.ini");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        state.ResumeTiming();
        if (lanx.ExportToFile(kLanguage, file) != 0) state.SkipWithError("export failed");
    }
    Rows(state, 2 * n);
}
BENCHMARK(BM_Export)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same rows, read with prepared statements and written as lines of a
// text file.
class TRawDump {
public:
    explicit TRawDump(const std::string& dbFile) : FDb(OpenDb(dbFile)) {
        FLang = Prepare(FDb, R"(SELECT "LID", "LLang", "LRegion", "LDisplay" FROM "LANXL.DB"
                                WHERE "LDisplay" = ? COLLATE NOCASE)");
        FTypes = Prepare(FDb, R"(SELECT "TName", "TType" FROM "LANXT.DB" ORDER BY "TName")");
        FSettings = Prepare(FDb, R"(SELECT * FROM "LANXE.DB" WHERE "LID" = ? LIMIT 1)");
        FCaptions = Prepare(FDb, R"(SELECT T."TName", N."NName", C."CCaption", C."CHint"
            FROM "LANXC.DB" C JOIN "LANXT.DB" T ON T."TID" = C."TID" JOIN "LANXN.DB" N ON N."NID" = C."NID"
            WHERE C."LID" = ? ORDER BY C."TID", C."NID")");
        FStrings = Prepare(FDb, R"(SELECT "SID", "SText" FROM "LANXS.DB" WHERE "LID" = ? ORDER BY "SID")");
    }
    ~TRawDump() {
        for (sqlite3_stmt* s : {FLang, FTypes, FSettings, FCaptions, FStrings}) sqlite3_finalize(s);
        sqlite3_close_v2(FDb);
    }
    TRawDump(const TRawDump&) = delete;
    TRawDump& operator=(const TRawDump&) = delete;

    // One dump into the file (kept out of line, so that a profile can count it alone).
    [[gnu::noinline]] void Write(const std::string& file) {
        auto text = [](sqlite3_stmt* s, int i) {
            const unsigned char* t = sqlite3_column_text(s, i);
            return t ? reinterpret_cast<const char*>(t) : "";
        };
        FILE* out = std::fopen(file.c_str(), "w");
        BindText(FLang, 1, kLanguage);
        sqlite3_step(FLang);
        const sqlite3_int64 lid = sqlite3_column_int64(FLang, 0);
        std::fprintf(out, "[Lang]\n%s=%s_%s\n", text(FLang, 3), text(FLang, 1), text(FLang, 2));
        sqlite3_reset(FLang);
        std::fputs("[Types]\n", out);
        while (sqlite3_step(FTypes) == SQLITE_ROW) std::fprintf(out, "%s=%d\n", text(FTypes, 0), sqlite3_column_int(FTypes, 1));
        sqlite3_reset(FTypes);
        std::fputs("[en_US.Settings]\n", out);
        sqlite3_bind_int64(FSettings, 1, lid);
        if (sqlite3_step(FSettings) == SQLITE_ROW)
            for (int i = 1; i < 19; ++i) std::fprintf(out, "%s=%s\n", sqlite3_column_name(FSettings, i), text(FSettings, i));
        sqlite3_reset(FSettings);
        std::string section;
        sqlite3_bind_int64(FCaptions, 1, lid);
        while (sqlite3_step(FCaptions) == SQLITE_ROW) {
            if (section != text(FCaptions, 0)) {
                section = text(FCaptions, 0);
                std::fprintf(out, "[en_US.%s]\n", section.c_str());
            }
            std::fprintf(out, "%s=%s|%s\n", text(FCaptions, 1), text(FCaptions, 2), text(FCaptions, 3));
        }
        sqlite3_reset(FCaptions);
        std::fputs("[en_US.Strings]\n", out);
        sqlite3_bind_int64(FStrings, 1, lid);
        while (sqlite3_step(FStrings) == SQLITE_ROW) std::fprintf(out, "%d=%s\n", sqlite3_column_int(FStrings, 0), text(FStrings, 1));
        sqlite3_reset(FStrings);
        std::fclose(out);
    }

private:
    sqlite3* FDb;
    sqlite3_stmt *FLang, *FTypes, *FSettings, *FCaptions, *FStrings;
};

void BM_RawDump(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TRawDump dump(Data().Source(n));
    const std::string file = Data().File("dump.txt");
    for (auto _ : state) dump.Write(file);
    Rows(state, 2 * n);
}
BENCHMARK(BM_RawDump)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Import

// Into an empty set of tables; the component is freed (and its database
// closed) within the timing.
void BM_Import(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& file = Data().Exported(n);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string db = Data().FreshDb();
        state.ResumeTiming();
        {
            TLANX lanx(nullptr);
            lanx.SetDatabaseName(db);
            lanx.SetTableExtention("DB");
            if (lanx.ImportFromFile(file) != 0) state.SkipWithError("import failed");
        }
        state.PauseTiming();
        TBenchData::RemoveDb(db);
        state.ResumeTiming();
    }
    Rows(state, 3 * n);
}
BENCHMARK(BM_Import)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Times `fill(db, n)` into an empty set of tables, the connection opened and
// closed within the timing as the import's component does.
template <class Fill>
void TimeRawFill(benchmark::State& state, const Fill& fill) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const std::string file = Data().FreshDb();
        state.ResumeTiming();
        sqlite3* db = OpenDb(file);
        fill(db, n);
        sqlite3_close_v2(db);
        state.PauseTiming();
        TBenchData::RemoveDb(file);
        state.ResumeTiming();
    }
    Rows(state, 3 * n);
}

// The same rows, one autocommit insert per row through prepared statements.
void BM_RawInsert(benchmark::State& state) { TimeRawFill(state, InsertLanguage); }
BENCHMARK(BM_RawInsert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The rows an import writes, each looked for by its key first and inserted
// when it is not there, through prepared statements: the language, 200
// types, the settings row, n strings, then per type its names and their
// captions. `perRow`: each find and its write in a transaction of their own
// (BEGIN IMMEDIATE ... COMMIT); otherwise all in one transaction.
void FindThenWrite(sqlite3* db, int n, bool perRow) {
    auto begin = [&] {
        if (perRow) Check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    };
    auto commit = [&] {
        if (perRow) Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    };
    // Looks for the key bound to `find`; inserts through `insert` when absent.
    auto findOrInsert = [&](sqlite3_stmt* find, sqlite3_stmt* insert) {
        begin();
        const int rc = sqlite3_step(find);
        Check(rc, db);
        sqlite3_reset(find);
        if (rc != SQLITE_ROW) Step(insert);
        else sqlite3_reset(insert);
        commit();
    };
    if (!perRow) Check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);

    sqlite3_stmt* findLang = Prepare(db, R"(SELECT "LID" FROM "LANXL.DB" WHERE "LDisplay" = ? COLLATE NOCASE LIMIT 1)");
    sqlite3_stmt* lang = Prepare(db, R"(INSERT INTO "LANXL.DB" VALUES (NULL, 'en', 'US', ?))");
    BindText(findLang, 1, kLanguage);
    BindText(lang, 1, kLanguage);
    findOrInsert(findLang, lang);
    const sqlite3_int64 lid = sqlite3_last_insert_rowid(db);

    sqlite3_stmt* findType = Prepare(db, R"(SELECT "TID" FROM "LANXT.DB" WHERE "TName" = ? LIMIT 1)");
    sqlite3_stmt* type = Prepare(db, R"(INSERT INTO "LANXT.DB" VALUES (NULL, ?, ?))");
    for (int t = 1; t <= kTypes; ++t) {
        BindText(findType, 1, TypeName(t));
        BindText(type, 1, TypeName(t));
        sqlite3_bind_int(type, 2, t);
        findOrInsert(findType, type);
    }

    sqlite3_stmt* findSettings = Prepare(db, R"(SELECT "LID" FROM "LANXE.DB" WHERE "LID" = ? LIMIT 1)");
    sqlite3_stmt* settings = Prepare(db, kInsertSettings);
    sqlite3_bind_int64(findSettings, 1, lid);
    sqlite3_bind_int64(settings, 1, lid);
    findOrInsert(findSettings, settings);

    sqlite3_stmt* findText = Prepare(db, R"(SELECT "SText" FROM "LANXS.DB" WHERE "LID" = ? AND "SID" = ?)");
    sqlite3_stmt* text = Prepare(db, R"(INSERT INTO "LANXS.DB" VALUES (?, ?, ?))");
    for (int i = 0; i < n; ++i) {
        sqlite3_bind_int64(findText, 1, lid);
        sqlite3_bind_int(findText, 2, i);
        sqlite3_bind_int64(text, 1, lid);
        sqlite3_bind_int(text, 2, i);
        BindText(text, 3, Message(i));
        findOrInsert(findText, text);
    }

    sqlite3_stmt* findName = Prepare(db, R"(SELECT "NID" FROM "LANXN.DB" WHERE "NName" = ? LIMIT 1)");
    sqlite3_stmt* name = Prepare(db, R"(INSERT INTO "LANXN.DB" VALUES (NULL, ?))");
    sqlite3_stmt* findCaption =
        Prepare(db, R"(SELECT "CCaption" FROM "LANXC.DB" WHERE "LID" = ? AND "TID" = ? AND "NID" = ?)");
    sqlite3_stmt* caption = Prepare(db, R"(INSERT INTO "LANXC.DB" VALUES (?, ?, ?, ?, ?))");
    for (int i = 0; i < n; ++i) {
        BindText(findName, 1, CompName(i));
        BindText(name, 1, CompName(i));
        findOrInsert(findName, name);
        const sqlite3_int64 nid = sqlite3_last_insert_rowid(db);
        const int tid = 1 + static_cast<int>(static_cast<int64_t>(i) * kTypes / n);
        sqlite3_bind_int64(findCaption, 1, lid);
        sqlite3_bind_int(findCaption, 2, tid);
        sqlite3_bind_int64(findCaption, 3, nid);
        sqlite3_bind_int64(caption, 1, lid);
        sqlite3_bind_int(caption, 2, tid);
        sqlite3_bind_int64(caption, 3, nid);
        BindText(caption, 4, Caption(i));
        BindText(caption, 5, Hint(i));
        findOrInsert(findCaption, caption);
    }
    if (!perRow) Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    for (sqlite3_stmt* s : {findLang, lang, findType, type, findSettings, settings, findText, text, findName, name,
                            findCaption, caption})
        sqlite3_finalize(s);
}

void BM_RawFindThenWriteOneTransaction(benchmark::State& state) {
    TimeRawFill(state, [](sqlite3* db, int n) { FindThenWrite(db, n, false); });
}
BENCHMARK(BM_RawFindThenWriteOneTransaction)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RawFindThenWritePerRowCommit(benchmark::State& state) {
    TimeRawFill(state, [](sqlite3* db, int n) { FindThenWrite(db, n, true); });
}
BENCHMARK(BM_RawFindThenWritePerRowCommit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
