// The translation walk and the message strings against the raw cost of the
// same SQLite lookups through prepared statements, on tables of 100,000
// caption rows and 100,000 message strings.
//
//   BM_Walk            one walk over a form of 1,000 labels: half have a
//                      caption row in the current language, half only in
//                      the other one (three lookups each way), captions and
//                      hints written
//   BM_WalkRawLookups  the same 3,001 lookups (the form's own included),
//                      reading the same columns, nothing written, each
//                      lookup a read transaction of its own as in the tables
//   BM_WalkRawLookupsSharedRead
//                      the same, a visit's three lookups sharing one read
//                      transaction (what the tables cannot do: they see
//                      every change at the next move)
//   BM_GetString / BM_GetStringRawLookup
//                      one message string by number, escapes expanded / the
//                      bare lookup of its text
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Clanx.h"
#include "Forms.h"
#include "Schema.h"
#include "StdCtrls.h"

using namespace lanx;

namespace {

constexpr int kNames = 100000;      // names, and caption rows (one per name)
constexpr int kComponents = 1000;   // labels on the form
constexpr int kStrings = 100000;    // message strings of the current language
constexpr int32_t kCurrent = 1;     // "English"; "Klingon" is 2

std::string NameOf(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "N%05d", i);
    return buf;
}

// Name index of the form's k-th label: the first half from the names
// translated into the current language, the second half from the others.
int LabelName(int k) {
    return k < kComponents / 2 ? (k * 97) % (kNames / 2) : kNames / 2 + (k * 89) % (kNames / 2);
}

void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

// Inserts rows through one prepared statement; `bind` binds row i.
template <class Bind>
void InsertRows(sqlite3* db, const char* sql, int count, Bind bind) {
    sqlite3_stmt* s = nullptr;
    Check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), db);
    for (int i = 0; i < count; ++i) {
        bind(s, i);
        Check(sqlite3_step(s), db);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

void BindText(sqlite3_stmt* s, int param, const std::string& text) {
    sqlite3_bind_text(s, param, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The translation tables with their rows, built once per process.
class TBenchTables {
public:
    TBenchTables() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lanx-bench-walk-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        FDir = tmpl;
        FFile = FDir + "/lanx.db";
        CreateDatabase(FFile, {TranslationTablesSql(".DB")});
        sqlite3* db = nullptr;
        Check(sqlite3_open_v2(FFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
        Check(sqlite3_exec(db,
                           "BEGIN;"
                           "INSERT INTO \"LANXL.DB\" VALUES (1, 'en', 'US', 'English');"
                           "INSERT INTO \"LANXL.DB\" VALUES (2, 'tlh', 'KL', 'Klingon');"
                           "INSERT INTO \"LANXT.DB\" VALUES (1, 'TLabel', 5);",
                           nullptr, nullptr, nullptr),
              db);
        InsertRows(db, "INSERT INTO \"LANXN.DB\" VALUES (?, ?)", kNames, [](sqlite3_stmt* s, int i) {
            sqlite3_bind_int(s, 1, i + 1);
            BindText(s, 2, NameOf(i));
        });
        // Names of the first half have their caption in the current
        // language, the others in the other language.
        InsertRows(db, "INSERT INTO \"LANXC.DB\" VALUES (?, 1, ?, ?, ?)", kNames, [](sqlite3_stmt* s, int i) {
            sqlite3_bind_int(s, 1, i < kNames / 2 ? kCurrent : 2);
            sqlite3_bind_int(s, 2, i + 1);
            BindText(s, 3, "Caption of " + NameOf(i));
            BindText(s, 4, "Hint of " + NameOf(i) + "|and its long part");
        });
        InsertRows(db, "INSERT INTO \"LANXS.DB\" VALUES (?, ?, ?)", kStrings, [](sqlite3_stmt* s, int i) {
            sqlite3_bind_int(s, 1, kCurrent);
            sqlite3_bind_int(s, 2, i + 1);
            BindText(s, 3, "Message " + std::to_string(i + 1) + ":\\tdone\\nNext line");
        });
        Check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
        sqlite3_close_v2(db);
    }
    ~TBenchTables() { std::filesystem::remove_all(FDir); }
    const std::string& File() const { return FFile; }

private:
    std::string FDir, FFile;
};

TBenchTables& Tables() {
    static TBenchTables tables;
    return tables;
}

// The component with the walk reachable.
class TBenchLANX : public TLANX {
public:
    using TLANX::TLANX;
    using TLANX::OpenTables;
    using TLANX::TranslateComponent;
};

// A form of kComponents labels and the component, tables open.
struct TBenchForm {
    TBenchForm() {
        for (int k = 0; k < kComponents; ++k) {
            auto* label = new TLabel(&Form);
            label->SetName(NameOf(LabelName(k)));
        }
        Lanx = new TBenchLANX(&Form);
        Lanx->SetDatabaseName(Tables().File());
        Lanx->SetTableExtention("DB");
        Lanx->OpenTables();
    }
    TForm Form{nullptr};
    TBenchLANX* Lanx = nullptr;
};

void BM_Walk(benchmark::State& state) {
    TBenchForm f;
    for (auto _ : state) f.Lanx->TranslateComponent(&f.Form);
    auto* first = static_cast<TLabel*>(f.Form.Components(0));
    auto* last = static_cast<TLabel*>(f.Form.Components(kComponents - 1));
    if (first->Caption() != "Caption of " + first->Name() || !last->Caption().empty()) {
        state.SkipWithError("the walk did not translate the form as expected");
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond);

// A prepared statement on its own connection.
struct TStatement {
    TStatement(sqlite3* db, const char* sql) { Check(sqlite3_prepare_v2(db, sql, -1, &S, nullptr), db); }
    ~TStatement() { sqlite3_finalize(S); }
    // Steps once; true when a row came.
    bool Row() { return sqlite3_step(S) == SQLITE_ROW; }
    std::string Text(int column) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(S, column));
        return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(S, column))) : std::string();
    }
    sqlite3_stmt* S = nullptr;
};

struct TRawConnection {
    TRawConnection() { Check(sqlite3_open_v2(Tables().File().c_str(), &Db, SQLITE_OPEN_READONLY, nullptr), Db); }
    ~TRawConnection() { sqlite3_close_v2(Db); }
    sqlite3* Db = nullptr;
};

// The walk's lookups on a connection of their own. Each lookup's statement
// is reset once its row is read, as the tables do it, so that each lookup is
// a read transaction of its own; with `sharedRead` a visit's three
// statements stay open until its last lookup and share one.
void RawWalk(benchmark::State& state, bool sharedRead) {
    TRawConnection c;
    TStatement type(c.Db, "SELECT \"TID\", \"TType\" FROM \"LANXT.DB\" WHERE \"TName\" = ? LIMIT 1");
    TStatement name(c.Db, "SELECT \"NID\" FROM \"LANXN.DB\" WHERE \"NName\" = ? LIMIT 1");
    TStatement caption(c.Db,
                       "SELECT \"CCaption\", \"CHint\" FROM \"LANXC.DB\" WHERE \"LID\" = ? AND \"TID\" = ? AND "
                       "\"NID\" = ?");
    std::vector<std::string> names;
    for (int k = 0; k < kComponents; ++k) names.push_back(NameOf(LabelName(k)));
    const std::string formType = "TForm";
    const std::string labelType = "TLabel";
    auto done = [sharedRead](TStatement& s) {
        if (!sharedRead) sqlite3_reset(s.S);
    };
    int64_t found = 0;
    for (auto _ : state) {
        // The form: its type has no row.
        BindText(type.S, 1, formType);
        benchmark::DoNotOptimize(type.Row());
        sqlite3_reset(type.S);
        for (const std::string& n : names) {
            BindText(type.S, 1, labelType);
            if (!type.Row()) std::abort();
            const int tid = sqlite3_column_int(type.S, 0);
            benchmark::DoNotOptimize(sqlite3_column_int(type.S, 1));
            done(type);
            BindText(name.S, 1, n);
            if (!name.Row()) std::abort();
            const int nid = sqlite3_column_int(name.S, 0);
            done(name);
            sqlite3_bind_int(caption.S, 1, kCurrent);
            sqlite3_bind_int(caption.S, 2, tid);
            sqlite3_bind_int(caption.S, 3, nid);
            if (caption.Row()) {
                std::string text = caption.Text(0);
                std::string hint = caption.Text(1);
                benchmark::DoNotOptimize(text);
                benchmark::DoNotOptimize(hint);
                ++found;
            }
            sqlite3_reset(caption.S);
            sqlite3_reset(name.S);
            sqlite3_reset(type.S);
        }
    }
    if (found != state.iterations() * kComponents / 2) state.SkipWithError("unexpected lookups");
    state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_WalkRawLookups(benchmark::State& state) { RawWalk(state, false); }
BENCHMARK(BM_WalkRawLookups)->Unit(benchmark::kMillisecond);

void BM_WalkRawLookupsSharedRead(benchmark::State& state) { RawWalk(state, true); }
BENCHMARK(BM_WalkRawLookupsSharedRead)->Unit(benchmark::kMillisecond);

int32_t StringNumber(int64_t i) { return static_cast<int32_t>(1 + (i * 7919) % kStrings); }

void BM_GetString(benchmark::State& state) {
    TBenchForm f;
    int64_t i = 0;
    for (auto _ : state) {
        std::string s = f.Lanx->GetString(StringNumber(i++));
        benchmark::DoNotOptimize(s);
    }
    if (f.Lanx->GetString(7) != "Message 7:\tdone\rNext line") state.SkipWithError("unexpected message text");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetString);

void BM_GetStringRawLookup(benchmark::State& state) {
    TRawConnection c;
    TStatement text(c.Db, "SELECT \"SText\" FROM \"LANXS.DB\" WHERE \"LID\" = ? AND \"SID\" = ?");
    int64_t i = 0;
    for (auto _ : state) {
        sqlite3_bind_int(text.S, 1, kCurrent);
        sqlite3_bind_int(text.S, 2, StringNumber(i++));
        if (!text.Row()) std::abort();
        std::string s = text.Text(0);
        benchmark::DoNotOptimize(s);
        sqlite3_reset(text.S);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringRawLookup);

}  // namespace
