// Tables of SQLite databases: TDBDataSet (a data set of a database named by
// alias or path) and TTable (navigation over one table in the order of one of
// its indexes, ranges, master-detail links, writing).
//
// Nothing is held in memory but the current row: every move is one indexed
// query, so rows that others wrote are seen at the next move.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DB.h"

struct sqlite3;

namespace lanx {

// ---------------------------------------------------------------------------
// Databases and aliases

// The alias file in use: environment LANX_ALIAS_FILE if set, otherwise
// "lanx-aliases.ini" beside the running program if it exists, otherwise that
// name in the INI layer's profile directory. It need not exist.
std::string AliasFileName();
// The SQLite file a database name stands for: the PATH of the alias of that
// name (a relative PATH is relative to the alias file's directory), or the
// name itself taken as a path. Raises EDatabaseError for an empty name.
std::string ResolveDatabaseName(const std::string& databaseName);

// How long a write waits for a database that another connection holds
// locked, in milliseconds (default 5000); applies to open connections too.
void SetBusyTimeout(int milliseconds);
int BusyTimeout();

// An operation that waits for a database another connection keeps locked:
// the database's file, how long it has waited and how long it waits at most
// (the busy timeout). GaveUp: the wait has ended without the lock; the busy
// error follows.
struct TBusyWait {
    std::string Database;
    int WaitedMs = 0;
    int TimeoutMs = 0;
    bool GaveUp = false;
};
// A wait that lasts longer than this is told (so that a program that waits
// says so rather than hang silently).
inline constexpr int BusyNoticeMs = 300;
// Told about such a wait from BusyNoticeMs on, at every step of it (about
// ten times a second), and when it gives up; a wait that ends with the lock
// is told nothing more. Each wait's first notice and its giving up also
// write a line to stderr. The receiver (nullptr: none, the default) runs
// inside the waiting operation: it must not use the database.
using TBusyNotice = std::function<void(const TBusyWait&)>;
void SetBusyNotice(TBusyNotice notice);

// One open SQLite database, shared by every table object on the same file.
class TDatabaseConnection {
public:
    // Opens (or shares) the connection to an existing database file.
    static std::shared_ptr<TDatabaseConnection> Acquire(const std::string& path);
    ~TDatabaseConnection();
    TDatabaseConnection(const TDatabaseConnection&) = delete;
    TDatabaseConnection& operator=(const TDatabaseConnection&) = delete;

    sqlite3* Handle() const { return FDb; }
    const std::string& Path() const { return FPath; }
    bool ReadOnly() const { return FReadOnly; }
    // Number of open connections in the process (for tests).
    static int OpenCount();

    // The state of the connection's waits for a lock.
    struct TBusyState;

private:
    TDatabaseConnection(std::string path, sqlite3* db, bool readOnly, std::unique_ptr<TBusyState> busy);
    std::string FPath;
    sqlite3* FDb;
    bool FReadOnly;
    std::unique_ptr<TBusyState> FBusy;
};

// ---------------------------------------------------------------------------

class TDBDataSet : public TDataSet {
    LANX_CLASS(TDBDataSet)
public:
    explicit TDBDataSet(TComponent* owner);
    ~TDBDataSet() override;
    const std::string& DatabaseName() const { return FDatabaseName; }
    // The data set must be closed.
    void SetDatabaseName(const std::string& name);
    // Whether a transaction runs on the data set's connection.
    bool InTransaction() const;

protected:
    // Resolves the database name and opens (or shares) its connection.
    void OpenDatabase();
    void CloseDatabase();
    TDatabaseConnection* Connection() const { return FConnection.get(); }

private:
    friend class TReadTransaction;
    friend class TWriteTransaction;
    std::string FDatabaseName;
    std::shared_ptr<TDatabaseConnection> FConnection;
};

// One read transaction on the database of an open data set, from
// construction to destruction: the moves of every data set on that database
// inside it share the database's locks instead of taking them one by one,
// and all see the database as it stood at the first of them. Meant for long
// passes that only read: what is written inside it is committed at its end,
// or dropped should that commit fail. Inside a transaction that is already
// running it does nothing.
class TReadTransaction {
public:
    explicit TReadTransaction(TDBDataSet& dataSet);
    ~TReadTransaction();
    TReadTransaction(const TReadTransaction&) = delete;
    TReadTransaction& operator=(const TReadTransaction&) = delete;

private:
    std::shared_ptr<TDatabaseConnection> FConnection;
    bool FStarted = false;
};

class TTable;

// One write transaction on the database of an open table, from construction
// to Commit(): no other connection writes in between, so that what a search
// inside it finds stays true until what follows it is committed (a row
// looked for and then added is not added by another process meanwhile).
// The construction waits for a database that another connection holds
// locked up to the busy timeout and then raises the busy error with the
// table and the operation given. Without Commit() the transaction is rolled
// back when the object goes. Inside a transaction that is already running,
// and on a table that cannot be changed (whose writes raise their own
// error), it does nothing.
class TWriteTransaction {
public:
    TWriteTransaction(TTable& table, std::string operation);
    ~TWriteTransaction();
    TWriteTransaction(const TWriteTransaction&) = delete;
    TWriteTransaction& operator=(const TWriteTransaction&) = delete;
    // Raises the engine's error (naming the table) when the commit fails;
    // the transaction is then rolled back.
    void Commit();
    // Whether this object began a transaction that is still running (the
    // engine ends one by itself after some errors, a full disk among them).
    bool Running() const;

private:
    std::shared_ptr<TDatabaseConnection> FConnection;
    std::string FTable;
    std::string FOperation;
    bool FStarted = false;
};

// One byte, as the form descriptions store it; a value outside the four is refused on open.
enum TTableType : uint8_t { ttDefault, ttParadox, ttDBase, ttASCII };

class TTable : public TDBDataSet {
    LANX_CLASS(TTable)
public:
    explicit TTable(TComponent* owner);
    ~TTable() override;

    // The SQLite table of exactly that name ("LANXL.DB" is a table named so).
    const std::string& TableName() const { return FTableName; }
    void SetTableName(const std::string& name);
    TTableType TableType() const { return FTableType; }
    void SetTableType(TTableType type);

    // "" selects the primary key. A table's index "X" is the SQLite index
    // named TableName + "." + "X". On an open table the index is switched at
    // once and the current row kept; the index in use changes nothing.
    std::string IndexName() const { return FIndexFieldNames.empty() ? FIndexName : std::string(); }
    void SetIndexName(const std::string& name);
    // "A;B": the index whose leading columns are these fields, else the
    // order of these fields.
    std::string IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const std::string& names);
    // The fields of the order in use (after open).
    std::vector<std::string> IndexFields() const;

    TDataSource* MasterSource() const { return FMasterSource; }
    void SetMasterSource(TDataSource* source);
    std::string MasterFields() const { return FMasterFields; }
    void SetMasterFields(const std::string& names);

    // Searches the current index for the first rows' key values: found, that
    // row is current (true); not found, the table stays where it was (false).
    bool FindKey(std::initializer_list<TVarRec> keys);
    bool FindKey(const std::vector<TVarRec>& keys);

    // Range over the current index: the key fields are assigned with
    // FieldByName(...)->SetAs... between SetRangeStart / SetRangeEnd and
    // ApplyRange. A range bounds the leading key fields assigned.
    void SetRangeStart();
    void SetRangeEnd();
    void ApplyRange();
    void CancelRange();

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    bool CanModify() const override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void InternalOpen() override;
    void InternalClose() override;
    bool InternalFirst() override;
    bool InternalLast() override;
    // To the first or the last row of the current order and filter.
    bool MoveToEnd(bool last);
    bool InternalNext() override;
    bool InternalPrior() override;
    bool InternalRefresh() override;
    void InternalPost(bool inserting) override;
    bool InternalDelete() override;
    int InternalRecordCount() override;
    bool InternalGotoRow(int64_t row) override;
    void InitNewRecord() override;

private:
    class TCursor;
    class TMasterLink;
    friend class TMasterLink;
    void SwitchIndex();
    void ChangeIndex(const std::string& name, const std::string& fields);
    void StandOn(bool had, int64_t row);
    void MasterChanged();
    void Resync(bool newOrder = false);

    std::string FTableName;
    TTableType FTableType = ttDefault;
    std::string FIndexName;
    std::string FIndexFieldNames;
    TDataSource* FMasterSource = nullptr;
    std::string FMasterFields;
    bool FReadOnly = false;
    std::unique_ptr<TMasterLink> FMasterLink;
    std::unique_ptr<TCursor> FCursor;
    // Range key buffers (one value per column) and which columns are set.
    std::vector<TDBValue> FRangeStart, FRangeEnd;
    std::vector<bool> FRangeStartSet, FRangeEndSet;
};

}  // namespace lanx
