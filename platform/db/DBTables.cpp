#include "DBTables.h"

#include "Inherited.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <thread>
#include <unordered_map>

namespace lanx {

namespace {

const char* const kDataSetOpen = "Operation bei geöffneter Datenmenge nicht möglich";

// In milliseconds. OpenChecked gives it to new connections; SetBusyTimeout passes a change on to
// those already open.
int gBusyTimeout = 5000;

// Keyed by the resolved file path. The weak pointers keep no connection open: it closes when its
// last holder lets go. As a function-local static the map exists from the first call, whatever the
// order of static initialisation.
std::map<std::string, std::weak_ptr<TDatabaseConnection>>& Pool() {
    static std::map<std::string, std::weak_ptr<TDatabaseConnection>> pool;
    return pool;
}

// Identifiers cannot be bound as parameters, so names reach the SQL text through here. An embedded
// quote is doubled: a"b becomes "a""b".
std::string QuoteIdent(const std::string& name) {
    std::string r = "\"";
    for (char c : name) {
        if (c == '"') r += '"';
        r += c;
    }
    r += '"';
    return r;
}

std::string ColumnText(sqlite3_stmt* s, int i) {
    // The text must be fetched before its length, because the fetch may convert the value and the
    // length then refers to the converted form. Taking the length from SQLite keeps embedded zero
    // bytes; NULL gives an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

// Reads column i into `v`, reusing the text buffer it holds.
void ReadColumn(sqlite3_stmt* s, int i, TDBValue& v) {
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        v.Kind = TDBValue::Integer;
        v.Int = sqlite3_column_int64(s, i);
        v.Float = 0.0;
        v.Str.clear();
        return;
    case SQLITE_FLOAT:
        v.Kind = TDBValue::Real;
        v.Int = 0;
        v.Float = sqlite3_column_double(s, i);
        v.Str.clear();
        return;
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        v.Kind = TDBValue::Text;
        v.Int = 0;
        v.Float = 0.0;
        if (p) v.Str.assign(p, static_cast<size_t>(sqlite3_column_bytes(s, i)));
        else v.Str.clear();
        return;
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
        v.Kind = TDBValue::Blob;
        v.Int = 0;
        v.Float = 0.0;
        if (p) v.Str.assign(p, static_cast<size_t>(sqlite3_column_bytes(s, i)));
        else v.Str.clear();
        return;
    }
    default: v = TDBValue{}; return;
    }
}

// Parameter numbers start at 1. SQLITE_TRANSIENT makes SQLite copy text and blobs, so the value
// may be gone before the statement is stepped.
void Bind(sqlite3_stmt* s, int i, const TDBValue& v) {
    switch (v.Kind) {
    case TDBValue::Integer: sqlite3_bind_int64(s, i, v.Int); break;
    case TDBValue::Real: sqlite3_bind_double(s, i, v.Float); break;
    case TDBValue::Text:
        sqlite3_bind_text(s, i, v.Str.data(), static_cast<int>(v.Str.size()), SQLITE_TRANSIENT);
        break;
    case TDBValue::Blob:
        sqlite3_bind_blob(s, i, v.Str.data(), static_cast<int>(v.Str.size()), SQLITE_TRANSIENT);
        break;
    default: sqlite3_bind_null(s, i); break;
    }
}

// Resets a statement when the step that used it is over, so that no read
// transaction stays open between moves.
struct TStmtUse {
    sqlite3_stmt* S;
    explicit TStmtUse(sqlite3_stmt* s) : S(s) {}
    ~TStmtUse() {
        // After this the column pointers are invalid, so results must be copied out while the
        // guard lives. Clearing the bindings also stops a cached statement from holding on to the
        // last values.
        sqlite3_reset(S);
        sqlite3_clear_bindings(S);
    }
    TStmtUse(const TStmtUse&) = delete;
    TStmtUse& operator=(const TStmtUse&) = delete;
};

// Ends the passes that still step on the connection (statements kept
// running between moves): done before a transaction ends, so that none of
// them keeps reading the old state of the database after it.
void EndPasses(sqlite3* db) {
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
}

// Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xFF is 5, SQLITE_BUSY.
bool IsLocked(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

[[noreturn]] void FailLocked(int rc, const std::string& table, const std::string& operation) {
    throw EDBEngineError(Format("Tabelle '%s': %s nicht möglich, die Datenbank ist von einem anderen "
                                "Benutzer gesperrt", {table, operation}), rc);
}

[[noreturn]] void Fail(sqlite3* db, int rc, const std::string& table, const std::string& operation) {
    const int primary = rc & 0xFF;
    // Compared with the full extended code, because the primary code SQLITE_CONSTRAINT also covers
    // NOT NULL or foreign key failures, which get the general message below. This depends on
    // OpenChecked having switched extended codes on.
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_ROWID)
        throw EDBEngineError("Schlüsselverletzung", rc);
    if (IsLocked(rc)) FailLocked(rc, table, operation);
    if (primary == SQLITE_READONLY)
        throw EDBEngineError(Format("Tabelle '%s': %s nicht möglich, die Datenbank ist schreibgeschützt",
                                    {table, operation}), rc);
    throw EDBEngineError(Format("Tabelle '%s': %s fehlgeschlagen: %s", {table, operation, sqlite3_errmsg(db)}), rc);
}

// Declared column type -> field type and size.
TFieldType TypeOfDeclared(const std::string& declared, int& size) {
    std::string t = UpperCase(Trim(declared));
    size = 0;
    const size_t paren = t.find('(');
    if (paren != std::string::npos) {
        // atoi stops at the first character that is no digit, so VARCHAR(30) gives size 30 and
        // NUMERIC(10,2) gives 10. The name without its parentheses is then looked up.
        size = std::atoi(t.c_str() + paren + 1);
        if (size < 0) size = 0;
        t = Trim(t.substr(0, paren));
    }
    static const std::map<std::string, TFieldType> exact = {
        {"INTEGER", ftInteger}, {"INT", ftInteger}, {"LONGINT", ftInteger}, {"SMALLINT", ftSmallint},
        {"WORD", ftWord}, {"FLOAT", ftFloat}, {"REAL", ftFloat}, {"DOUBLE", ftFloat},
        {"DOUBLE PRECISION", ftFloat}, {"CURRENCY", ftCurrency}, {"MONEY", ftCurrency}, {"BCD", ftBCD},
        {"NUMERIC", ftBCD}, {"DECIMAL", ftBCD}, {"BOOLEAN", ftBoolean}, {"BOOL", ftBoolean},
        {"DATE", ftDate}, {"TIME", ftTime}, {"DATETIME", ftDateTime}, {"TIMESTAMP", ftDateTime},
        {"BLOB", ftBlob}, {"MEMO", ftMemo}, {"GRAPHIC", ftGraphic}, {"BYTES", ftBytes},
        {"VARBYTES", ftVarBytes}, {"CHAR", ftString}, {"VARCHAR", ftString}, {"TEXT", ftString},
        {"CHARACTER", ftString}, {"NCHAR", ftString}, {"NVARCHAR", ftString}, {"STRING", ftString}};
    auto it = exact.find(t);
    if (it != exact.end()) return it->second;
    // SQLite's affinity rules for everything else.
    if (t.find("INT") != std::string::npos) return ftInteger;
    // Reached only when the name holds no INT, so BIGINT has already become an integer, while
    // TINYTEXT ends up here. A column declared without a type counts as text too.
    if (t.find("CHAR") != std::string::npos || t.find("CLOB") != std::string::npos ||
        t.find("TEXT") != std::string::npos || t.empty())
        return ftString;
    if (t.find("BLOB") != std::string::npos) return ftBlob;
    // What is left counts as a number: NUMBER(8), for example, is in no list and holds none of the
    // parts looked for.
    return ftFloat;
}

// One position of a sort key. Expr goes into the SQL text and Col fetches the same value from a
// row already read, so the two must always denote the same column.
struct TKeyCol {
    int Col = -1;            // column number; -1: the row id
    std::string Expr;        // quoted column name or the row id
    std::string Coll;        // collation ("" = BINARY)
    bool Desc = false;
    bool NotNull = false;    // the column never holds NULL
};

struct TIndexDef {
    std::string Name;
    std::string Origin;      // "c" (CREATE INDEX), "u" (UNIQUE), "pk"
    std::vector<TKeyCol> Keys;
    bool Usable = true;      // no expressions
};

// Before and after refer to the order of the index, not to the size of the values: on a descending
// key, After means the smaller values.
enum class TCmp { After, AfterOrEqual, Before, BeforeOrEqual };

// Conditions and ORDER BY both use this term, so that they compare alike. SQLite can search an
// index only with the collation the index was built with.
std::string Term(const TKeyCol& k) {
    return k.Coll.empty() || SameText(k.Coll, "BINARY") ? k.Expr : k.Expr + " COLLATE " + QuoteIdent(k.Coll);
}

// Whether a row-value comparison "(k1, k2, ...) op (v1, v2, ...)" gives the
// rows that lie after (or before) the values in index order. It misses rows
// whose deciding key is NULL, so it serves only where no such row can lie in
// the direction looked at (NULL sorts first ascending, last descending).
bool RowValueServes(const std::vector<TKeyCol>& keys, const std::vector<TDBValue>& values, bool after) {
    // Example: for keys a, b, both ascending, looking after a row asks for greater values and
    // always serves. Looking before it asks for smaller ones, where NULLs would lie, so both
    // columns must be free of NULL.
    const size_t n = std::min(keys.size(), values.size());
    bool allAsc = true, allDesc = true, allNotNull = true;
    for (size_t i = 0; i < n; ++i) {
        // Comparing with NULL yields NULL, which could drop rows that belong to the result.
        if (values[i].IsNull()) return false;
        allAsc = allAsc && !keys[i].Desc;
        allDesc = allDesc && keys[i].Desc;
        allNotNull = allNotNull && keys[i].NotNull;
    }
    // One operator applies to the whole row value, so keys of mixed direction cannot be expressed
    // by it.
    if (!allAsc && !allDesc) return false;
    // Greater values are looked for: NULLs never lie there.
    const bool greater = after == allAsc;
    return greater || allNotNull;
}

// The condition "the row's key over `keys` compares `cmp` to `values`", in
// the order of the keys. Appends the parameters it uses to `params`.
std::string KeyCondition(const std::vector<TKeyCol>& keys, const std::vector<TDBValue>& values, TCmp cmp,
                         std::vector<TDBValue>& params) {
    // With fewer values than keys only the leading keys are compared; without values the condition
    // holds for every row.
    const size_t n = std::min(keys.size(), values.size());
    if (n == 0) return "1";
    const bool after = cmp == TCmp::After || cmp == TCmp::AfterOrEqual;
    const bool inclusive = cmp == TCmp::AfterOrEqual || cmp == TCmp::BeforeOrEqual;
    if (RowValueServes(keys, values, after)) {
        // One range over the index.
        const bool greater = after != keys[0].Desc;
        // RowValueServes let through only keys of one direction, so the first key speaks for all.
        // Ascending a, b with After gives (a, b) > (?, ?); with both descending it gives (a, b) <
        // (?, ?).
        std::string op = greater ? ">" : "<";
        if (inclusive) op += "=";
        std::string lhs, rhs;
        for (size_t i = 0; i < n; ++i) {
            lhs += (i ? ", " : "") + Term(keys[i]);
            rhs += i ? ", ?" : "?";
            params.push_back(values[i]);
        }
        if (n == 1) return lhs + " " + op + " ?";
        return "(" + lhs + ") " + op + " (" + rhs + ")";
    }
    // Spelled out, key position by key position.
    std::vector<std::string> terms;
    // Example: a ascending, b descending, After (5, 7). Position 0 gives a > 5; position 1 gives a
    // IS 5 AND (b < 7 OR b IS NULL). The parameters are then 5, 5, 7. The extra pass at i == n
    // adds the row that equals all values, for the inclusive comparisons only.
    for (size_t i = 0; i <= n; ++i) {
        if (i == n && !inclusive) break;
        std::string t;
        std::vector<TDBValue> p;
        for (size_t j = 0; j < i; ++j) {
            // IS instead of = lets a NULL in the leading keys match a NULL in the row.
            t += (t.empty() ? "" : " AND ") + Term(keys[j]) + " IS ?";
            p.push_back(values[j]);
        }
        if (i < n) {
            const TKeyCol& k = keys[i];
            const bool greater = after != k.Desc;
            std::string c;
            if (values[i].IsNull()) {
                // Leaves the whole term out, its prefix included. The parameters collected for it
                // are still in the local p and vanish with it.
                if (!greater) continue;   // nothing is smaller than NULL
                c = k.Expr + " IS NOT NULL";
            } else {
                c = greater ? Term(k) + " > ?" : "(" + Term(k) + " < ? OR " + k.Expr + " IS NULL)";
                p.push_back(values[i]);
            }
            t += (t.empty() ? "" : " AND ") + c;
        }
        terms.push_back("(" + (t.empty() ? std::string("1") : t) + ")");
        // Parameters join the list only together with their term, so their number and order match
        // the question marks in the text.
        params.insert(params.end(), p.begin(), p.end());
    }
    // Happens for a single ascending key whose value is NULL with Before: no row sorts earlier, so
    // the condition admits none.
    if (terms.empty()) return "0";
    std::string r;
    for (const auto& t : terms) r += (r.empty() ? "" : " OR ") + t;
    return "(" + r + ")";
}

}  // namespace

// ---------------------------------------------------------------------------
// Connections

namespace {

TBusyNotice& Notice() {
    static TBusyNotice notice;
    return notice;
}

void Tell(const TBusyWait& wait, bool first) {
    if (Notice()) Notice()(wait);
    if (wait.GaveUp) {
        std::fprintf(stderr, "Datenbank '%s': nach %d ms weiter gesperrt, das Warten wird aufgegeben\n",
                     wait.Database.c_str(), wait.WaitedMs);
    } else if (first) {
        std::fprintf(stderr, "Datenbank '%s' ist von einem anderen Benutzer gesperrt, es wird bis zu %d ms gewartet\n",
                     wait.Database.c_str(), wait.TimeoutMs);
    }
}

}  // namespace

struct TDatabaseConnection::TBusyState {
    std::string Path;
    std::chrono::steady_clock::time_point Start;
    bool Told = false;
};

namespace {

// SQLite's busy handler: waits in growing steps up to the busy timeout, and
// tells about a wait that lasts.
int WaitWhileLocked(void* data, int count) {
    auto& state = *static_cast<TDatabaseConnection::TBusyState*>(data);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) {
        state.Start = now;
        state.Told = false;
    }
    const int waited =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - state.Start).count());
    const bool told = state.Told;
    try {
        if (waited >= gBusyTimeout) {
            if (told) Tell({state.Path, waited, gBusyTimeout, true}, false);
            return 0;
        }
        if (waited >= BusyNoticeMs) {
            state.Told = true;
            Tell({state.Path, waited, gBusyTimeout, false}, !told);
        }
    } catch (...) {
        // A receiver's failure does not end the wait.
    }
    static constexpr int steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int step = steps[std::min<size_t>(static_cast<size_t>(count), std::size(steps) - 1)];
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(step, gBusyTimeout - waited)));
    return 1;
}

// Opens a connection and reads from it once (a file that is no database
// fails only at its first read). Returns SQLite's result; `db` is open
// afterwards, on failure for its message.
int OpenChecked(const std::string& name, int flags, sqlite3*& db, TDatabaseConnection::TBusyState& busy) {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_handler(db, WaitWhileLocked, &busy);
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) rc = sqlite3_extended_errcode(db);
    }
    return rc;
}

std::string UriPath(const std::string& path) {
    std::string r;
    for (unsigned char c : path) {
        // These characters would end the path or start an escape in a URI. The path a?b#1 becomes
        // a%3Fb%231.
        if (c == '%' || c == '?' || c == '#') {
            static const char hex[] = "0123456789ABCDEF";
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

}  // namespace

void SetBusyTimeout(int milliseconds) { gBusyTimeout = milliseconds < 0 ? 0 : milliseconds; }

int BusyTimeout() { return gBusyTimeout; }

void SetBusyNotice(TBusyNotice notice) { Notice() = std::move(notice); }

TDatabaseConnection::TDatabaseConnection(std::string path, sqlite3* db, bool readOnly,
                                         std::unique_ptr<TBusyState> busy)
    : FPath(std::move(path)), FDb(db), FReadOnly(readOnly), FBusy(std::move(busy)) {}

// Runs when the last data set or transaction object has let go of the connection.
TDatabaseConnection::~TDatabaseConnection() {
    // Unlike sqlite3_close, the v2 form also accepts statements that are not yet finalized and
    // completes the close once they are.
    sqlite3_close_v2(FDb);
    auto& pool = Pool();
    auto it = pool.find(FPath);
    // The entry is removed only if it is dead. Should the path already have been given a new, live
    // connection, that one must stay in the pool.
    if (it != pool.end() && it->second.expired()) pool.erase(it);
}

int TDatabaseConnection::OpenCount() {
    int n = 0;
    for (auto& [path, weak] : Pool())
        if (!weak.expired()) ++n;
    return n;
}

std::shared_ptr<TDatabaseConnection> TDatabaseConnection::Acquire(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) throw EDBEngineError(Format("Datenbank '%s' existiert nicht", {path}), SQLITE_CANTOPEN);
    const std::string resolved = real;
    std::free(real);
    struct stat st {};
    if (stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EDBEngineError(Format("'%s' ist keine SQLite-Datenbank", {path}), SQLITE_NOTADB);
    auto& pool = Pool();
    auto it = pool.find(resolved);
    if (it != pool.end())
        if (auto c = it->second.lock()) return c;

    sqlite3* db = nullptr;
    auto busy = std::make_unique<TBusyState>();
    busy->Path = resolved;
    int rc = OpenChecked(resolved, SQLITE_OPEN_READWRITE, db, *busy);
    if ((rc & 0xFF) == SQLITE_CANTOPEN && access(resolved.c_str(), W_OK) != 0) {
        // A WAL database on read-only media: it cannot be opened the usual
        // way (its -shm file cannot be made); nobody can change it there.
        // Opened as immutable it is read without its log, so a log that
        // holds frames (more than its 32-byte header) would go unread: the
        // rows committed since the last checkpoint would be missing.
        struct stat log {};
        if (stat((resolved + "-wal").c_str(), &log) == 0 && log.st_size > 32) {
            sqlite3_close_v2(db);
            throw EDBEngineError(Format("Datenbank '%s' kann nicht geöffnet werden: ihr Protokoll '%s-wal' ist auf "
                                        "dem schreibgeschützten Datenträger nicht lesbar",
                                        {path, path}),
                                 rc);
        }
        rc = OpenChecked("file:" + UriPath(resolved) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, db,
                         *busy);
    }
    if (rc != SQLITE_OK) {
        const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        if ((rc & 0xFF) == SQLITE_NOTADB)
            throw EDBEngineError(Format("'%s' ist keine SQLite-Datenbank", {path}), rc);
        throw EDBEngineError(Format("Datenbank '%s' kann nicht geöffnet werden: %s", {path, msg}), rc);
    }
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly) sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    std::shared_ptr<TDatabaseConnection> c(new TDatabaseConnection(resolved, db, readOnly, std::move(busy)));
    pool[resolved] = c;
    return c;
}

// ---------------------------------------------------------------------------
// TReadTransaction

TReadTransaction::TReadTransaction(TDBDataSet& dataSet) : FConnection(dataSet.FConnection) {
    // Checked before the handle is fetched, because a closed data set holds no connection.
    dataSet.CheckActive();
    sqlite3* db = FConnection->Handle();
    // Only a gain, never needed: without it every read takes its own locks.
    if (sqlite3_get_autocommit(db)) FStarted = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

TReadTransaction::~TReadTransaction() {
    sqlite3* db = FConnection->Handle();
    if (!FStarted || sqlite3_get_autocommit(db)) return;
    EndPasses(db);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// TWriteTransaction

TWriteTransaction::TWriteTransaction(TTable& table, std::string operation)
    : FConnection(table.FConnection), FTable(table.TableName()), FOperation(std::move(operation)) {
    table.CheckActive();
    sqlite3* db = FConnection->Handle();
    // Without a transaction of its own the object stays passive: Commit and destructor do nothing.
    // If one is already open on the connection, its owner decides about the changes.
    if (!table.CanModify() || !sqlite3_get_autocommit(db)) return;
    // IMMEDIATE asks for the write lock at once, so a conflict with another user shows here,
    // before anything has been changed.
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(db, sqlite3_extended_errcode(db), FTable, FOperation);
    FStarted = true;
}

TWriteTransaction::~TWriteTransaction() {
    if (!FStarted) return;
    sqlite3* db = FConnection->Handle();
    EndPasses(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool TWriteTransaction::Running() const { return FStarted && !sqlite3_get_autocommit(FConnection->Handle()); }

void TWriteTransaction::Commit() {
    if (!FStarted) return;
    sqlite3* db = FConnection->Handle();
    EndPasses(db);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        FStarted = false;
        return;
    }
    const int rc = sqlite3_extended_errcode(db);
    // A failed commit may leave the transaction open: it goes with the object.
    if (sqlite3_get_autocommit(db)) FStarted = false;
    Fail(db, rc, FTable, FOperation);
}

// ---------------------------------------------------------------------------
// TDBDataSet

LANX_REGISTER(TDBDataSet, TDataSet, b) {}

TDBDataSet::TDBDataSet(TComponent* owner) : TDataSet(owner) {}
TDBDataSet::~TDBDataSet() = default;

void TDBDataSet::SetDatabaseName(const std::string& name) {
    if (name == FDatabaseName) return;
    CheckInactive();
    FDatabaseName = name;
}

void TDBDataSet::OpenDatabase() {
    // Does nothing when a connection is already held, so repeated calls are fine.
    if (!FConnection) FConnection = TDatabaseConnection::Acquire(ResolveDatabaseName(FDatabaseName));
}

// Gives up this data set's share only; the file closes when nobody else holds the connection.
void TDBDataSet::CloseDatabase() { FConnection.reset(); }

bool TDBDataSet::InTransaction() const { return FConnection && !sqlite3_get_autocommit(FConnection->Handle()); }

// ---------------------------------------------------------------------------
// The cursor: table structure, order, filter and the statements.

class TTable::TCursor {
public:
    // Cols runs parallel to the data set's columns: the same index denotes the same column in
    // both.
    struct TColumn {
        std::string Quoted;
        // The column is the row id under another name, so writing to it changes the row's
        // identity.
        bool RowIdAlias = false;
        bool NotNull = false;
    };
    // A statement kept for one SQL text.
    struct TSlot {
        std::string Sql;
        // Borrowed from Cache, which finalizes it. Null means that the text has not been prepared
        // since it was last rebuilt.
        sqlite3_stmt* Stmt = nullptr;
    };

    TCursor(sqlite3* db, std::string table) : Db(db), Table(std::move(table)), Quoted(QuoteIdent(Table)) {}
    ~TCursor() {
        EndPass();
        for (auto& [sql, s] : Cache) sqlite3_finalize(s);
    }
    TCursor(const TCursor&) = delete;
    TCursor& operator=(const TCursor&) = delete;

    // Not owned. The cursor has to go before the table releases its connection, as InternalClose
    // does.
    sqlite3* Db;
    std::string Table;
    std::string Quoted;
    std::string RowId = "rowid";
    std::vector<TColumn> Cols;
    std::string SelectList;               // "SELECT rowid, ... FROM t"
    std::vector<TIndexDef> Indexes;
    TIndexDef Primary;

    // Current order and filter.
    std::vector<TKeyCol> Keys;            // the index's key columns
    std::vector<TKeyCol> Order;           // Keys + the row id when needed
    std::string OrderAsc, OrderDesc;
    // The filter: master and range. A step forward from a row inside the
    // range cannot fall below its start, nor a step back above its end;
    // leaving that bound out lets SQLite search the index by the step's own.
    struct TWhere {
        std::string Sql;                  // "" or "WHERE ..."
        std::string And;                  // "WHERE ... AND " or "WHERE "
        std::vector<TDBValue> Params;
        // Nothing but range bounds over the order's leading keys: SQLite
        // still searches the index with a step's row-value comparison.
        bool BoundsOnly = false;
    };
    TWhere All, Forward, Backward;
    bool Empty = false;                   // the filter admits no row
    bool Inside = false;                  // the current row was reached through the filter
    bool AllBinary = false;               // the order compares with binary collations only
    bool Built = false;                   // the statements' texts are made

    TSlot First, Last, Next, Prior, Count, RowFiltered, RowAny;
    // Slot 0 stays unused, so Find[n] is the search with n leading keys.
    std::vector<TSlot> Find;              // by number of key values

    // The pass: inside a transaction, where nobody but this connection can
    // change the database, a move to the first row keeps its statement
    // (without the LIMIT) running, and each Next steps it on instead of
    // searching afresh, as long as the connection has written nothing since
    // (its count of changes is the same) and the table stands on the row
    // the pass reached last. Anything else ends the pass: the other moves,
    // a change of order or filter, the end of the transaction.
    TSlot Pass;
    sqlite3_stmt* PassStmt = nullptr;     // running while a pass is on
    sqlite3_int64 PassChanges = 0;        // the connection's changes when it began
    int64_t PassRow = 0;                  // the row it reached last
    std::vector<TDBValue> Spare;          // the row buffer a pass reads into

    void EndPass() {
        if (!PassStmt) return;
        sqlite3_reset(PassStmt);
        sqlite3_clear_bindings(PassStmt);
        PassStmt = nullptr;
    }
    bool PassGoesOn(int64_t currentRow) const {
        return PassStmt && PassRow == currentRow && sqlite3_stmt_busy(PassStmt) && !sqlite3_get_autocommit(Db) &&
               sqlite3_total_changes64(Db) == PassChanges;
    }
    // Reads the row the statement stands on.
    void ReadColumns(sqlite3_stmt* s, int64_t& row, std::vector<TDBValue>& values) const {
        row = sqlite3_column_int64(s, 0);
        values.resize(Cols.size());
        for (size_t i = 0; i < Cols.size(); ++i) ReadColumn(s, static_cast<int>(i) + 1, values[i]);
    }
    // One step of a pass's statement: false at its end (the pass is over).
    bool StepPass(int64_t& row, std::vector<TDBValue>& values) {
        const int rc = sqlite3_step(PassStmt);
        if (rc == SQLITE_ROW) {
            ReadColumns(PassStmt, row, values);
            PassRow = row;
            return true;
        }
        if (rc == SQLITE_DONE) {
            EndPass();
            return false;
        }
        // Ended once the error has been taken from the statement.
        struct TEnd {
            TCursor& C;
            ~TEnd() { C.EndPass(); }
        } end{*this};
        Fail(Db, rc, Table, "Navigation");
    }
    // The first row of the order and filter, as the start of a pass.
    bool BeginPass(int64_t& row, std::vector<TDBValue>& values) {
        EndPass();
        sqlite3_stmt* s = Use(Pass, "Navigation");
        BindWhere(s);
        PassStmt = s;
        PassChanges = sqlite3_total_changes64(Db);
        return StepPass(row, values);
    }

    // Owns the prepared statements until the cursor goes. They are kept across Rebuild, so
    // returning to an earlier order or filter shape finds them again.
    std::unordered_map<std::string, sqlite3_stmt*> Cache;

    sqlite3_stmt* Prepare(const std::string& sql, const std::string& operation) {
        auto it = Cache.find(sql);
        if (it != Cache.end()) return it->second;
        sqlite3_stmt* s = nullptr;
        // Prepared as persistent because the statement stays in Cache for a long time. A text that
        // fails to compile is not stored.
        const int rc = sqlite3_prepare_v3(Db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &s, nullptr);
        if (rc != SQLITE_OK) Fail(Db, rc, Table, operation);
        Cache.emplace(sql, s);
        return s;
    }
    sqlite3_stmt* Use(TSlot& slot, const std::string& operation) {
        // Prepared at first use, so a text that is rebuilt but never run costs no compilation.
        if (!slot.Stmt) slot.Stmt = Prepare(slot.Sql, operation);
        return slot.Stmt;
    }

    // Steps a statement that returns one row of the select list.
    bool ReadRow(sqlite3_stmt* s, int64_t& row, std::vector<TDBValue>& values, const std::string& operation) {
        TStmtUse use(s);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) Fail(Db, rc, Table, operation);
        ReadColumns(s, row, values);
        return true;
    }

    // Returns the number of the next free parameter: after two filter values that is 3. Callers
    // bind their own values from there, which requires the filter to stand before their condition
    // in the SQL text.
    static int BindWhere(sqlite3_stmt* s, const TWhere& where) {
        int i = 1;
        for (const auto& v : where.Params) Bind(s, i++, v);
        return i;
    }
    int BindWhere(sqlite3_stmt* s) const { return BindWhere(s, All); }

    // Compares the first n keys for equality; IS also finds rows whose key is NULL when NULL is
    // searched for.
    std::string KeyTermsEqual(size_t n) const {
        std::string r;
        for (size_t i = 0; i < n; ++i) r += (i ? " AND " : "") + Term(Keys[i]) + " IS ?";
        return r;
    }

    // Rebuilds the statements' texts after a change of order or filter.
    void Rebuild() {
        EndPass();
        OrderAsc.clear();
        OrderDesc.clear();
        for (const auto& k : Order) {
            OrderAsc += (OrderAsc.empty() ? "" : ", ") + Term(k) + (k.Desc ? " DESC" : "");
            OrderDesc += (OrderDesc.empty() ? "" : ", ") + Term(k) + (k.Desc ? "" : " DESC");
        }
        AllBinary = std::all_of(Order.begin(), Order.end(), [](const TKeyCol& k) {
            return k.Coll.empty() || SameText(k.Coll, "BINARY");
        });
        const std::string& Where = All.Sql;
        const std::string& WhereAnd = All.And;
        const std::string orderAsc = " ORDER BY " + OrderAsc + " LIMIT 1";
        const std::string orderDesc = " ORDER BY " + OrderDesc + " LIMIT 1";
        First = {SelectList + " " + Where + orderAsc, nullptr};
        Pass = {SelectList + " " + Where + " ORDER BY " + OrderAsc, nullptr};
        Last = {SelectList + " " + Where + orderDesc, nullptr};
        std::vector<TDBValue> dummy(Order.size(), TDBValue::OfInt(0)), params;
        Next = {SelectList + " " + Forward.And + KeyCondition(Order, dummy, TCmp::After, params) + orderAsc, nullptr};
        params.clear();
        Prior = {SelectList + " " + Backward.And + KeyCondition(Order, dummy, TCmp::Before, params) + orderDesc, nullptr};
        Count = {"SELECT count(*) FROM " + Quoted + " " + Where, nullptr};
        RowFiltered = {SelectList + " " + WhereAnd + RowId + " = ?", nullptr};
        RowAny = {SelectList + " WHERE " + RowId + " = ?", nullptr};
        Find.assign(Keys.size() + 1, TSlot{});
        for (size_t n = 1; n <= Keys.size(); ++n) Find[n].Sql = SelectList + " " + WhereAnd + KeyTermsEqual(n) + orderAsc;
    }

    // Takes the sort key from values already read, so a step needs no query for the current row
    // and works even after that row was deleted.
    std::vector<TDBValue> KeyValues(int64_t row, const std::vector<TDBValue>& values) const {
        std::vector<TDBValue> r;
        r.reserve(Order.size());
        for (const auto& k : Order)
            r.push_back(k.Col < 0 ? TDBValue::OfInt(row) : values[static_cast<size_t>(k.Col)]);
        return r;
    }

    bool Query(sqlite3_stmt* s, const TWhere& where, const std::vector<TDBValue>& params, int64_t& row,
               std::vector<TDBValue>& values) {
        // Filter values first, then the step's own, in the order in which they stand in the SQL
        // text.
        int i = BindWhere(s, where);
        for (const auto& v : params) Bind(s, i++, v);
        return ReadRow(s, row, values, "Navigation");
    }

    // The row after (or before) the given one in the current order.
    bool Step(bool forward, int64_t& row, std::vector<TDBValue>& values) {
        if (Empty) return false;
        // Copied before the queries, which overwrite row and values with the row they find.
        const std::vector<TDBValue> key = KeyValues(row, values);
        // Example: in a range from 10 to 20 the current row has been edited to 5. The forward
        // filter alone checks only the upper bound and would lead to 6; with the full filter the
        // next row is 10 or more.
        const TWhere& where = Inside ? (forward ? Forward : Backward) : All;
        // One row-value range where SQLite searches the index with it: binary
        // collations and no other condition beside it than a range's bound
        // (a master's equality would keep SQLite from using it).
        if (AllBinary && (where.Sql.empty() || (Inside && where.BoundsOnly)) && RowValueServes(Order, key, forward))
            return Query(Use(forward ? Next : Prior, "Navigation"), where, key, row, values);
        // Key position by key position, from the last: the rows that share the
        // key up to position i and lie beyond it at i. Each is one search of
        // the index; the first position that has such a row decides.
        const std::string order = " ORDER BY " + (forward ? OrderAsc : OrderDesc) + " LIMIT 1";
        // Example: order a, row id, standing on a = 5, row id 12. First come rows with a IS 5 and
        // a row id above 12, then those with a > 5. Starting with a would skip the remaining rows
        // that share the 5.
        for (size_t i = Order.size(); i-- > 0;) {
            std::string prefix;
            std::vector<TDBValue> params;
            for (size_t j = 0; j < i; ++j) {
                prefix += Term(Order[j]) + " IS ? AND ";
                params.push_back(key[j]);
            }
            const TKeyCol& k = Order[i];
            const bool greater = forward != k.Desc;
            std::vector<std::string> conds;
            if (key[i].IsNull()) {
                // Standing on NULL, each value lies beyond it in this direction. In the other
                // direction nothing does, so conds stays empty and the next shorter prefix is
                // tried.
                if (greater) conds.push_back(k.Expr + " IS NOT NULL");
            } else if (greater) {
                conds.push_back(Term(k) + " > ?");
            } else {
                conds.push_back(Term(k) + " < ?");
                // A search of its own, after the one for smaller values: going down, NULLs come
                // last, so they may be looked at only when no smaller value is left.
                if (!k.NotNull) conds.push_back(k.Expr + " IS NULL");
            }
            for (const auto& cond : conds) {
                std::vector<TDBValue> p = params;
                if (cond.find('?') != std::string::npos) p.push_back(key[i]);
                // The text depends on direction, position and kind of condition but not on the
                // values, so Cache soon holds all the forms in use.
                sqlite3_stmt* s = Prepare(SelectList + " " + where.And + prefix + cond + order, "Navigation");
                if (Query(s, where, p, row, values)) return true;
            }
        }
        return false;
    }
};

// Follows the master data source of a detail table.
class TTable::TMasterLink : public TDataLink {
public:
    explicit TMasterLink(TTable* table) : FTable(table) { SetVisualControl(false); }

protected:
    void ActiveChanged() override { FTable->MasterChanged(); }
    void LayoutChanged() override {}
    void RecordChanged(TField* field) override {
        // A null field stands for a change that is not tied to one field and always refilters. A
        // change in a field outside MasterFields cannot alter the detail rows.
        if (field && !IsMasterField(field)) return;
        FTable->MasterChanged();
    }

private:
    bool IsMasterField(TField* field) const {
        for (const auto& name : SplitNames(FTable->FMasterFields))
            if (SameText(name, field->FieldName())) return true;
        return false;
    }

public:
    // Splits at semicolons, trims and drops empty parts: "A; ;B;" gives A and B. No part of a name
    // may contain a semicolon.
    static std::vector<std::string> SplitNames(const std::string& names) {
        std::vector<std::string> r;
        size_t start = 0;
        while (start <= names.size()) {
            size_t end = names.find(';', start);
            if (end == std::string::npos) end = names.size();
            const std::string n = Trim(names.substr(start, end - start));
            if (!n.empty()) r.push_back(n);
            start = end + 1;
        }
        return r;
    }

private:
    // Not owned; the table owns this link and destroys it in its own destructor.
    TTable* FTable;
};

// ---------------------------------------------------------------------------
// TTable

LANX_REGISTER(TTable, TDBDataSet, b) {
    b.Property("Active", inherited::Get<TTable>(&TDataSet::Active), inherited::Set<TTable>(&TDataSet::SetActive));
    b.Property("DatabaseName", inherited::Get<TTable>(&TDBDataSet::DatabaseName),
               inherited::Set<TTable>(&TDBDataSet::SetDatabaseName));
    b.Property("TableName", &TTable::TableName, &TTable::SetTableName);
    b.Enum("TableType", &TTable::TableType, &TTable::SetTableType, {"ttDefault", "ttParadox", "ttDBase", "ttASCII"});
    b.Property("IndexName", &TTable::IndexName, &TTable::SetIndexName);
    b.Property("IndexFieldNames", &TTable::IndexFieldNames, &TTable::SetIndexFieldNames);
    b.Property("MasterSource", &TTable::MasterSource, &TTable::SetMasterSource);
    b.Property("MasterFields", &TTable::MasterFields, &TTable::SetMasterFields);
    b.Property("ReadOnly", &TTable::ReadOnly, &TTable::SetReadOnly);
}

TTable::TTable(TComponent* owner) : TDBDataSet(owner), FMasterLink(std::make_unique<TMasterLink>(this)) {}

TTable::~TTable() {
    // Closed here because the overrides of TTable can no longer be reached from a base class
    // destructor. The link goes afterwards, since closing may still use it.
    Close();
    FMasterLink.reset();
}

void TTable::SetTableName(const std::string& name) {
    if (name == FTableName) return;
    CheckInactive();
    FTableName = name;
}

void TTable::SetTableType(TTableType type) {
    if (type == FTableType) return;
    CheckInactive();
    FTableType = type;
}

// Also false while the table is closed, because there is no connection then.
bool TTable::CanModify() const { return !FReadOnly && Connection() && !Connection()->ReadOnly(); }

void TTable::Notification(TComponent* component, TOperation operation) {
    TDBDataSet::Notification(component, operation);
    if (operation == opRemove && component == FMasterSource) {
        // The component is being destroyed, so both references to it must be dropped before they
        // dangle.
        FMasterSource = nullptr;
        FMasterLink->SetDataSource(nullptr);
    }
}

void TTable::SetMasterSource(TDataSource* source) {
    if (source == FMasterSource) return;
    if (source && source->DataSet() == this) throw EDatabaseError("Zirkuläre Datenverbindung nicht erlaubt");
    // The notification is tied to the old source and has to be withdrawn before the pointer is
    // overwritten.
    if (FMasterSource) RemoveFreeNotification(FMasterSource);
    FMasterSource = source;
    if (source) FreeNotification(source);
    FMasterLink->SetDataSource(source);   // tells MasterChanged through ActiveChanged
    if (Active()) MasterChanged();
}

void TTable::SetMasterFields(const std::string& names) {
    if (names == FMasterFields) return;
    FMasterFields = names;
    // On a closed table the names are only stored; they are checked against the index when the
    // filter is built at opening.
    if (Active()) MasterChanged();
}

std::vector<std::string> TTable::IndexFields() const {
    std::vector<std::string> r;
    // Empty while closed. Lists Keys and not Order, so a row id that was added just to break ties
    // does not appear.
    if (!FCursor) return r;
    for (const auto& k : FCursor->Keys)
        r.push_back(k.Col < 0 ? FCursor->RowId : Columns()[static_cast<size_t>(k.Col)].Name);
    return r;
}

void TTable::InternalOpen() {
    // An enum variable can hold a number outside its named values, for example after a cast.
    if (FTableType < ttDefault || FTableType > ttASCII)
        throw EDatabaseError(Format("Ungültiger Tabellentyp %d für Tabelle '%s'",
                                    {IntToStr(static_cast<int>(FTableType)), FTableName}));
    if (FTableName.empty()) throw EDatabaseError("Kein Tabellenname angegeben");
    try {
        OpenDatabase();
    } catch (const EDBEngineError& e) {
        // Another connection keeps readers out: this table cannot be opened
        // now, as any other operation on it could not.
        if (IsLocked(e.ErrorCode())) FailLocked(e.ErrorCode(), FTableName, "Öffnen");
        throw;
    }
    sqlite3* db = Connection()->Handle();
    // Held locally until the structure has been read: an exception on the way destroys it and
    // finalizes its statements.
    auto cursor = std::make_unique<TCursor>(db, FTableName);
    TCursor& c = *cursor;

    // Is there such a table?
    {
        // SQLite ignores case in table names, so the search does too. Views are not found, as only
        // entries of type table are asked for.
        sqlite3_stmt* s = c.Prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                                    "Öffnen");
        TStmtUse use(s);
        sqlite3_bind_text(s, 1, FTableName.c_str(), static_cast<int>(FTableName.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            throw EDBEngineError(Format("Tabelle '%s' existiert nicht (Datenbank '%s')", {FTableName, DatabaseName()}),
                                 SQLITE_ERROR);
        if (rc != SQLITE_ROW) Fail(db, rc, FTableName, "Öffnen");
        // From here on the name is used as it is stored in the schema, so its quoted form has to
        // be made anew.
        c.Table = ColumnText(s, 0);
        c.Quoted = QuoteIdent(c.Table);
    }

    // Columns.
    std::vector<TColumnDef> defs;
    std::vector<int> pkCols;
    std::vector<bool> notNull;
    {
        sqlite3_stmt* s = c.Prepare("SELECT name, type, \"notnull\", dflt_value IS NOT NULL, pk FROM pragma_table_info(?)",
                                    "Öffnen");
        TStmtUse use(s);
        sqlite3_bind_text(s, 1, c.Table.c_str(), static_cast<int>(c.Table.size()), SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            TColumnDef d;
            d.Name = ColumnText(s, 0);
            d.DataType = TypeOfDeclared(ColumnText(s, 1), d.Size);
            // A NOT NULL column with a default may be left out of an INSERT, so it is not required
            // from the user. The notNull list still records it as never NULL, which the key
            // comparisons need.
            d.Required = sqlite3_column_int(s, 2) != 0 && sqlite3_column_int(s, 3) == 0;
            notNull.push_back(sqlite3_column_int(s, 2) != 0);
            if (sqlite3_column_int(s, 4) > 0) pkCols.push_back(static_cast<int>(defs.size()));
            defs.push_back(d);
        }
        if (rc != SQLITE_DONE) Fail(db, rc, FTableName, "Öffnen");
    }
    c.Cols.resize(defs.size());
    for (size_t i = 0; i < defs.size(); ++i) {
        c.Cols[i].Quoted = QuoteIdent(defs[i].Name);
        c.Cols[i].NotNull = notNull[i];
        const char* declType = nullptr;
        const char* collation = nullptr;
        int declaredNotNull = 0, primary = 0, autoinc = 0;
        if (sqlite3_table_column_metadata(db, "main", c.Table.c_str(), defs[i].Name.c_str(), &declType, &collation,
                                          &declaredNotNull, &primary, &autoinc) == SQLITE_OK) {
            // SQLite makes a single-column primary key stand for the row id only if its type reads
            // exactly INTEGER; INT PRIMARY KEY is an ordinary column with an index of its own.
            if (pkCols.size() == 1 && primary && declType && SameText(declType, "INTEGER")) {
                c.Cols[i].RowIdAlias = true;
                c.Cols[i].NotNull = notNull[i] = true;
                // SQLite assigns a number when the value is missing.
                defs[i].Required = false;
                if (autoinc) {
                    defs[i].DataType = ftAutoInc;
                    // InternalPost leaves read-only columns out, so the database assigns the
                    // number.
                    defs[i].ReadOnly = true;
                }
            }
        }
    }
    // The row id under a name that no column takes.
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        const bool taken = std::any_of(defs.begin(), defs.end(), [&](const TColumnDef& d) { return SameText(d.Name, name); });
        if (!taken) {
            c.RowId = name;
            break;
        }
    }
    c.SelectList = "SELECT " + c.RowId;
    // The columns must stand in the order of Cols, because ReadRow assigns them by position.
    for (const auto& col : c.Cols) c.SelectList += ", " + col.Quoted;
    c.SelectList += " FROM " + c.Quoted;
    {
        sqlite3_stmt* s = nullptr;
        const std::string probe = c.SelectList + " LIMIT 0";
        // Only compiled, never stepped. It fails at opening instead of at the first move, for
        // example for a WITHOUT ROWID table, which has no row id to select.
        if (sqlite3_prepare_v2(db, probe.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            const std::string msg = sqlite3_errmsg(db);
            sqlite3_finalize(s);
            throw EDBEngineError(Format("Tabelle '%s' kann nicht geöffnet werden: %s", {FTableName, msg}), SQLITE_ERROR);
        }
        sqlite3_finalize(s);
    }

    // Indexes.
    {
        // The order matters: where several indexes begin with the wanted fields, SwitchIndex takes
        // the first in this list.
        sqlite3_stmt* list = c.Prepare("SELECT name, origin FROM pragma_index_list(?) ORDER BY seq DESC", "Öffnen");
        TStmtUse use(list);
        sqlite3_bind_text(list, 1, c.Table.c_str(), static_cast<int>(c.Table.size()), SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(list)) == SQLITE_ROW) {
            TIndexDef idx;
            idx.Name = ColumnText(list, 0);
            idx.Origin = ColumnText(list, 1);
            c.Indexes.push_back(idx);
        }
        if (rc != SQLITE_DONE) Fail(db, rc, FTableName, "Öffnen");
    }
    for (auto& idx : c.Indexes) {
        // The extended form also lists columns that SQLite adds to an index for itself; key = 1
        // leaves those out.
        sqlite3_stmt* s = c.Prepare("SELECT cid, \"desc\", coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno",
                                    "Öffnen");
        // Each pass gets the same cached statement, so it must be reset before the next index
        // binds its name.
        TStmtUse use(s);
        sqlite3_bind_text(s, 1, idx.Name.c_str(), static_cast<int>(idx.Name.size()), SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            TKeyCol k;
            k.Col = sqlite3_column_int(s, 0);
            // A negative number denotes the row id or an expression. Neither can be read from the
            // row's values by column number, so the index is not offered for ordering.
            if (k.Col < 0 || static_cast<size_t>(k.Col) >= c.Cols.size()) {
                idx.Usable = false;
                continue;
            }
            // Writing an alias as the row id lets SwitchIndex see that the key already ends in a
            // unique value.
            k.Expr = c.Cols[static_cast<size_t>(k.Col)].RowIdAlias ? c.RowId : c.Cols[static_cast<size_t>(k.Col)].Quoted;
            k.Desc = sqlite3_column_int(s, 1) != 0;
            k.Coll = ColumnText(s, 2);
            k.NotNull = notNull[static_cast<size_t>(k.Col)];
            idx.Keys.push_back(k);
        }
        if (rc != SQLITE_DONE) Fail(db, rc, FTableName, "Öffnen");
    }
    // The primary key: the row id alias, the key's own index, or the row id.
    c.Primary.Name = "";
    for (size_t i = 0; i < c.Cols.size(); ++i)
        if (c.Cols[i].RowIdAlias) c.Primary.Keys.push_back({static_cast<int>(i), c.RowId, "", false, true});
    // If no such index exists either, Keys stays empty: the table is ordered by row id alone and
    // FindKey refuses any value.
    if (c.Primary.Keys.empty())
        for (const auto& idx : c.Indexes)
            if (idx.Origin == "pk" && idx.Usable) c.Primary.Keys = idx.Keys;

    // SwitchIndex looks field names up in Columns() and works on FCursor, so both must be in place
    // before it runs.
    SetColumns(std::move(defs));
    FCursor = std::move(cursor);
    try {
        SwitchIndex();
    } catch (...) {
        // The statements go first, then the connection they belong to.
        FCursor.reset();
        CloseDatabase();
        throw;
    }
    FRangeStart.clear();
    FRangeEnd.clear();
}

void TTable::InternalClose() {
    // Before CloseDatabase, because the cursor finalizes statements that belong to the connection.
    FCursor.reset();
    CloseDatabase();
    FRangeStart.clear();
    FRangeEnd.clear();
    FRangeStartSet.clear();
    FRangeEndSet.clear();
}

// Chooses the order from IndexName / IndexFieldNames and rebuilds the filter.
void TTable::SwitchIndex() {
    TCursor& c = *FCursor;
    std::vector<TKeyCol> keys;
    if (!FIndexFieldNames.empty()) {
        std::vector<int> cols;
        for (const auto& name : TMasterLink::SplitNames(FIndexFieldNames)) {
            int found = -1;
            for (size_t i = 0; i < Columns().size(); ++i)
                if (SameText(Columns()[i].Name, name)) found = static_cast<int>(i);
            if (found < 0) throw EDatabaseError(Format("Feld '%s' nicht gefunden", {name}));
            cols.push_back(found);
        }
        auto leads = [&](const std::vector<TKeyCol>& k) {
            if (k.size() < cols.size()) return false;
            for (size_t i = 0; i < cols.size(); ++i)
                if (k[i].Col != cols[i]) return false;
            return true;
        };
        if (leads(c.Primary.Keys)) keys = c.Primary.Keys;
        else
            for (auto it = c.Indexes.begin(); it != c.Indexes.end() && keys.empty(); ++it)
                if (it->Usable && leads(it->Keys)) keys = it->Keys;
        if (keys.empty())
            for (int col : cols)
                keys.push_back({col, c.Cols[static_cast<size_t>(col)].RowIdAlias ? c.RowId : c.Cols[static_cast<size_t>(col)].Quoted,
                                "", false, c.Cols[static_cast<size_t>(col)].NotNull});
    } else if (!FIndexName.empty()) {
        const std::string full = FTableName + "." + FIndexName;
        const TIndexDef* idx = nullptr;
        for (const auto& i : c.Indexes)
            if (SameText(i.Name, full) && i.Usable) idx = &i;
        if (!idx) throw EDatabaseError(Format("Index '%s' für Tabelle '%s' nicht gefunden", {FIndexName, FTableName}));
        keys = idx->Keys;
    } else {
        keys = c.Primary.Keys;
    }
    c.Keys = keys;
    c.Order = keys;
    const bool endsWithRowId = !keys.empty() && keys.back().Expr == c.RowId;
    if (!endsWithRowId) {
        const bool allDesc = !keys.empty() && std::all_of(keys.begin(), keys.end(), [](const TKeyCol& k) { return k.Desc; });
        c.Order.push_back({-1, c.RowId, "", allDesc, true});
    }
    // A new order ends a range.
    FRangeStartSet.clear();
    FRangeEndSet.clear();
    Resync(true);
}

// Rebuilds the filter from range and master, and the statements unless
// their texts stay the same (a master on another row, a range with other
// values): then they are kept, prepared, and take the new values.
void TTable::Resync(bool newOrder) {
    TCursor& c = *FCursor;
    using TConds = std::vector<std::pair<std::string, std::vector<TDBValue>>>;
    TConds master, start, end;
    c.Empty = false;
    // Master-detail.
    const auto masterNames = TMasterLink::SplitNames(FMasterFields);
    TDataSet* masterSet = FMasterLink->Active() ? FMasterLink->DataSet() : nullptr;
    if (masterSet && !masterNames.empty()) {
        if (masterNames.size() > c.Keys.size())
            throw EDatabaseError(Format("Die Master-Felder '%s' passen nicht zum Index von Tabelle '%s'",
                                        {FMasterFields, FTableName}));
        for (size_t i = 0; i < masterNames.size(); ++i) {
            TField* f = masterSet->FieldByName(masterNames[i]);
            if (masterSet->IsEmpty()) c.Empty = true;
            master.push_back({Term(c.Keys[i]) + " IS ?", {f->Value()}});
        }
    }
    // Range.
    auto bound = [&](const std::vector<TDBValue>& buf, const std::vector<bool>& set, TCmp cmp, TConds& out) {
        std::vector<TKeyCol> keys;
        std::vector<TDBValue> values;
        for (const auto& k : c.Keys) {
            const auto col = static_cast<size_t>(k.Col);
            if (k.Col < 0 || col >= set.size() || !set[col] || buf[col].IsNull()) break;
            // A range compares plainly: a row whose bounded key is NULL lies outside.
            keys.push_back(k);
            keys.back().NotNull = true;
            values.push_back(buf[col]);
        }
        if (keys.empty()) return;
        std::vector<TDBValue> params;
        std::string cond = KeyCondition(keys, values, cmp, params);
        out.push_back({std::move(cond), std::move(params)});
    };
    bound(FRangeStart, FRangeStartSet, TCmp::AfterOrEqual, start);
    bound(FRangeEnd, FRangeEndSet, TCmp::BeforeOrEqual, end);
    auto make = [](std::initializer_list<const TConds*> parts) {
        TCursor::TWhere w;
        for (const TConds* part : parts)
            for (const auto& [cond, params] : *part) {
                w.Sql += (w.Sql.empty() ? "WHERE " : " AND ") + cond;
                w.Params.insert(w.Params.end(), params.begin(), params.end());
            }
        w.And = w.Sql.empty() ? "WHERE " : w.Sql + " AND ";
        return w;
    };
    TCursor::TWhere all = make({&master, &start, &end});
    TCursor::TWhere forward = make({&master, &end});
    TCursor::TWhere backward = make({&master, &start});
    const bool sameTexts = !newOrder && c.Built && all.Sql == c.All.Sql && forward.Sql == c.Forward.Sql &&
                           backward.Sql == c.Backward.Sql;
    c.All = std::move(all);
    c.Forward = std::move(forward);
    c.Backward = std::move(backward);
    c.Forward.BoundsOnly = c.Backward.BoundsOnly = master.empty();
    c.Inside = false;
    if (sameTexts) {
        c.EndPass();
        return;
    }
    c.Rebuild();
    c.Built = true;
}

void TTable::SetIndexName(const std::string& name) {
    // While field names are in force, even the same index name is a change, because it has to
    // replace them.
    if (FIndexFieldNames.empty() && SameText(name, FIndexName)) return;
    ChangeIndex(name, "");
}

void TTable::SetIndexFieldNames(const std::string& names) {
    // An empty list still counts as a change while an index name is set: it returns the table to
    // its primary key order.
    if (SameText(names, FIndexFieldNames) && (!names.empty() || FIndexName.empty())) return;
    ChangeIndex("", names);
}

void TTable::ChangeIndex(const std::string& name, const std::string& fields) {
    // A closed table only stores the names; whether they exist is checked by SwitchIndex when it
    // opens.
    if (!Active()) {
        FIndexName = name;
        FIndexFieldNames = fields;
        return;
    }
    CheckBrowseMode();
    const std::string oldName = FIndexName, oldFields = FIndexFieldNames;
    FIndexName = name;
    FIndexFieldNames = fields;
    const bool had = HasRow();
    const int64_t row = RowId();
    try {
        SwitchIndex();
    } catch (...) {
        // SwitchIndex runs once more with the old names, so the cursor agrees with the properties
        // again before the error is passed on.
        FIndexName = oldName;
        FIndexFieldNames = oldFields;
        SwitchIndex();
        throw;
    }
    StandOn(had, row);
}

// Stands on the row again after a change of order or filter, or on the
// first row when it is no longer there.
void TTable::StandOn(bool had, int64_t row) {
    if (had && InternalGotoRow(row)) Repositioned();
    else First();
}

void TTable::MasterChanged() {
    // The master may change while this table is closed; the next opening reads its state anyway.
    if (!Active() || !FCursor) return;
    CheckBrowseMode();
    // The new master values have to be in the filter before First reads through it.
    Resync();
    First();
}

bool TTable::InternalFirst() { return MoveToEnd(false); }

bool TTable::InternalLast() { return MoveToEnd(true); }

bool TTable::MoveToEnd(bool last) {
    TCursor& c = *FCursor;
    c.EndPass();
    if (c.Empty) return false;
    if (!last && !sqlite3_get_autocommit(c.Db)) {
        int64_t row;
        if (!c.BeginPass(row, c.Spare)) return false;
        SwapRow(row, c.Spare);
        c.Inside = true;
        return true;
    }
    sqlite3_stmt* s = c.Use(last ? c.Last : c.First, "Navigation");
    c.BindWhere(s);
    int64_t row;
    std::vector<TDBValue> values;
    if (!c.ReadRow(s, row, values, "Navigation")) return false;
    SetRow(row, std::move(values));
    c.Inside = true;
    return true;
}

bool TTable::InternalNext() {
    TCursor& c = *FCursor;
    if (c.PassGoesOn(RowId())) {
        int64_t row;
        if (!c.StepPass(row, c.Spare)) return false;
        SwapRow(row, c.Spare);
        return true;
    }
    c.EndPass();
    int64_t row = RowId();
    std::vector<TDBValue> values = RowValues();
    if (!FCursor->Step(true, row, values)) return false;
    SetRow(row, std::move(values));
    FCursor->Inside = true;
    return true;
}

bool TTable::InternalPrior() {
    FCursor->EndPass();
    int64_t row = RowId();
    std::vector<TDBValue> values = RowValues();
    if (!FCursor->Step(false, row, values)) return false;
    SetRow(row, std::move(values));
    FCursor->Inside = true;
    return true;
}

bool TTable::InternalGotoRow(int64_t row) {
    TCursor& c = *FCursor;
    c.EndPass();
    if (c.Empty) return false;
    sqlite3_stmt* s = c.Use(c.RowFiltered, "Lesen");
    const int i = c.BindWhere(s);
    sqlite3_bind_int64(s, i, row);
    int64_t r;
    std::vector<TDBValue> values;
    if (!c.ReadRow(s, r, values, "Lesen")) return false;
    SetRow(r, std::move(values));
    FCursor->Inside = true;
    return true;
}

bool TTable::InternalRefresh() {
    TCursor& c = *FCursor;
    c.EndPass();
    sqlite3_stmt* s = c.Use(c.RowAny, "Lesen");
    sqlite3_bind_int64(s, 1, RowId());
    int64_t r;
    std::vector<TDBValue> values;
    if (!c.ReadRow(s, r, values, "Lesen")) return false;
    SetRow(r, std::move(values));
    FCursor->Inside = false;
    return true;
}

int TTable::InternalRecordCount() {
    TCursor& c = *FCursor;
    if (c.Empty) return 0;
    sqlite3_stmt* s = c.Use(c.Count, "Zählen");
    c.BindWhere(s);
    TStmtUse use(s);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) Fail(c.Db, rc, FTableName, "Zählen");
    const int64_t n = sqlite3_column_int64(s, 0);
    // Larger counts are cut to the greatest int instead of wrapping to a negative number.
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

void TTable::InternalPost(bool inserting) {
    TCursor& c = *FCursor;
    c.EndPass();
    const auto& values = RowValues();
    const auto& modified = ModifiedColumns();
    const auto& cols = Columns();
    std::vector<size_t> write;
    for (size_t i = 0; i < cols.size(); ++i)
        if (modified[i] && !cols[i].ReadOnly) write.push_back(i);
    int64_t row = RowId();
    if (inserting) {
        std::string sql = "INSERT INTO " + c.Quoted;
        if (write.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (size_t i : write) {
                names += (names.empty() ? "" : ", ") + c.Cols[i].Quoted;
                marks += marks.empty() ? "?" : ", ?";
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
        sqlite3_stmt* s = c.Prepare(sql, "Einfügen");
        TStmtUse use(s);
        int p = 1;
        for (size_t i : write) Bind(s, p++, values[i]);
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) Fail(c.Db, rc, FTableName, "Einfügen");
        row = sqlite3_last_insert_rowid(c.Db);
    } else if (!write.empty()) {
        std::string sets;
        for (size_t i : write) sets += (sets.empty() ? "" : ", ") + c.Cols[i].Quoted + " = ?";
        sqlite3_stmt* s = c.Prepare("UPDATE " + c.Quoted + " SET " + sets + " WHERE " + c.RowId + " = ?", "Ändern");
        TStmtUse use(s);
        int p = 1;
        for (size_t i : write) Bind(s, p++, values[i]);
        sqlite3_bind_int64(s, p, row);
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) Fail(c.Db, rc, FTableName, "Ändern");
        if (sqlite3_changes(c.Db) == 0) throw EDBEngineError("Datensatz/Schlüssel gelöscht");
        for (size_t i : write)
            if (c.Cols[i].RowIdAlias && values[i].Kind == TDBValue::Integer) row = values[i].Int;
    }
    // Stand on the written row as the database holds it now.
    sqlite3_stmt* s = c.Use(c.RowAny, "Lesen");
    sqlite3_bind_int64(s, 1, row);
    int64_t r;
    std::vector<TDBValue> fresh;
    if (c.ReadRow(s, r, fresh, "Lesen")) SetRow(r, std::move(fresh));
    c.Inside = false;
}

bool TTable::InternalDelete() {
    TCursor& c = *FCursor;
    c.EndPass();
    {
        sqlite3_stmt* s = c.Prepare("DELETE FROM " + c.Quoted + " WHERE " + c.RowId + " = ?", "Löschen");
        TStmtUse use(s);
        sqlite3_bind_int64(s, 1, RowId());
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) Fail(c.Db, rc, FTableName, "Löschen");
    }
    return InternalNext() || InternalPrior();
}

void TTable::InitNewRecord() {
    const auto masterNames = TMasterLink::SplitNames(FMasterFields);
    TDataSet* master = FMasterLink->Active() ? FMasterLink->DataSet() : nullptr;
    if (!master || master->IsEmpty()) return;
    const auto& keys = FCursor->Keys;
    // Gives the new record the master's key values, so that it belongs to the detail rows shown. A
    // key on the bare row id has no column to fill.
    for (size_t i = 0; i < masterNames.size() && i < keys.size(); ++i)
        if (keys[i].Col >= 0) SetNewRowValue(keys[i].Col, master->FieldByName(masterNames[i])->Value());
}

bool TTable::FindKey(std::initializer_list<TVarRec> keys) { return FindKey(std::vector<TVarRec>(keys)); }

bool TTable::FindKey(const std::vector<TVarRec>& keys) {
    CheckBrowseMode();
    TCursor& c = *FCursor;
    if (keys.empty() || keys.size() > c.Keys.size())
        throw EDatabaseError(Format("FindKey auf Tabelle '%s': %s Schlüsselwerte für einen Index mit %s Feldern",
                                    {FTableName, IntToStr(static_cast<int64_t>(keys.size())),
                                     IntToStr(static_cast<int64_t>(c.Keys.size()))}));
    c.EndPass();
    if (c.Empty) return false;
    sqlite3_stmt* s = c.Use(c.Find[keys.size()], "Suchen");
    int p = c.BindWhere(s);
    for (size_t i = 0; i < keys.size(); ++i) {
        const TKeyCol& k = c.Keys[i];
        const TColumnDef* col = k.Col >= 0 ? &Columns()[static_cast<size_t>(k.Col)] : nullptr;
        Bind(s, p++, ConvertToStorage(col ? (col->DataType == ftAutoInc ? ftInteger : col->DataType) : ftInteger,
                                      keys[i], col ? col->Name : c.RowId));
    }
    int64_t row;
    std::vector<TDBValue> values;
    if (!c.ReadRow(s, row, values, "Suchen")) return false;
    SetRow(row, std::move(values));
    FCursor->Inside = true;
    Repositioned();
    return true;
}

void TTable::SetRangeStart() {
    CheckActive();
    // Discards an earlier start, one entry per column. The bound has no effect on the rows until
    // ApplyRange rebuilds the filter.
    FRangeStart.assign(Columns().size(), TDBValue{});
    FRangeStartSet.assign(Columns().size(), false);
    BeginSetKey(&FRangeStart, &FRangeStartSet);
}

void TTable::SetRangeEnd() {
    CheckActive();
    FRangeEnd.assign(Columns().size(), TDBValue{});
    FRangeEndSet.assign(Columns().size(), false);
    BeginSetKey(&FRangeEnd, &FRangeEndSet);
}

void TTable::ApplyRange() {
    CheckBrowseMode();
    // Turns both buffers into conditions; a side without any set key leaves the range open there.
    Resync();
    First();
}

void TTable::CancelRange() {
    CheckBrowseMode();
    // Clearing the flags is enough: a column without a flag counts as not set when Resync builds
    // the bounds.
    FRangeStartSet.clear();
    FRangeEndSet.clear();
    // Remembered before the filter changes, so that the cursor can return to the same row in the
    // wider set.
    const bool had = HasRow();
    const int64_t row = RowId();
    Resync();
    StandOn(had, row);
}

}  // namespace lanx
