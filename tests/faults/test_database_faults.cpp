// Every operation of the component on a database that is broken or busy: a
// table missing, columns missing, the file read-only, locked by another
// process, not a database at all. Each operation gives the data-access
// layer's error (naming the table where one is to blame) or its documented
// result, and no row that stood before is lost or changed.
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ExchangeTestSupport.h"
#include "FaultSupport.h"

using namespace lanx;
using namespace lanx::test;

namespace {

using Lines = std::vector<std::string>;

// A busy timeout of 100 ms (or another) for the life of the object: a
// locked database fails soon.
struct TShortBusyTimeout {
    int Saved = BusyTimeout();
    explicit TShortBusyTimeout(int milliseconds = 100) { SetBusyTimeout(milliseconds); }
    ~TShortBusyTimeout() { SetBusyTimeout(Saved); }
};

// The notices of waits for a lock, for the life of the object; `first`
// runs at the first one.
struct TBusyNotices {
    std::vector<TBusyWait> Told;
    explicit TBusyNotices(std::function<void()> first = {}) {
        SetBusyNotice([this, first](const TBusyWait& wait) {
            if (Told.empty() && first) first();
            Told.push_back(wait);
        });
    }
    ~TBusyNotices() { SetBusyNotice(nullptr); }
};

// One operation of the component, with what it writes first.
struct TOperation {
    const char* Name;
    const char* Table;       // the table it writes first; nullptr: it only reads
    const char* Operation;   // and how ("Einfügen", "Ändern")
    std::function<int(TTestLANX&)> Run;   // its result code (0 for those without one)
};

class DatabaseFaults : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        AddExample();
        WriteFile(NewLanguageFile, "[Lang]\nFran\xC3\xA7" "ais=fr_FR\n[fr_FR.Strings]\n1=Bienvenue\n");
        WriteFile(KnownLanguageFile, ExampleFile());
        // The example's component lets go of the database.
        Form.reset();
        Before = AllRows(Db);
    }

    // A component on a form of its own, tables closed, on the database.
    TTestLANX& Fresh(const std::string& db) {
        Forms.push_back(std::make_unique<TForm>(nullptr));
        TTestLANX* c = NewComponent(Forms.back().get());
        c->SetDatabaseName(db);
        c->SetAutoTranslate(true);
        return *c;
    }

    // Every public operation that needs the tables.
    std::vector<TOperation> Operations() {
        return {
            {"Loaded", nullptr, nullptr, [](TTestLANX& c) { c.Loaded(); return 0; }},
            {"SetLanguage", nullptr, nullptr, [](TTestLANX& c) { return c.SetLanguage("English (US)") ? 0 : 1; }},
            {"GetLanguageList", nullptr, nullptr,
             [this](TTestLANX& c) {
                 List.Clear();
                 List.Add("kept");
                 c.GetLanguageList(List);
                 return 0;
             }},
            {"GetString", nullptr, nullptr, [](TTestLANX& c) { return c.GetString(1).empty() ? 1 : 0; }},
            {"ExportToFile", nullptr, nullptr,
             [this](TTestLANX& c) { return c.ExportToFile("English (US)", ExportFile); }},
            {"AddLanguage", "LANXL.DB", "Einfügen", [](TTestLANX& c) { return c.AddLanguage("fr", "FR", "Fr"); }},
            {"AddType", "LANXT.DB", "Einfügen", [](TTestLANX& c) { return c.AddType("TLabel", 8); }},
            {"AddName", "LANXN.DB", "Einfügen", [](TTestLANX& c) { return c.AddName("Label1"); }},
            {"AddString new", "LANXS.DB", "Einfügen",
             [](TTestLANX& c) { return c.AddString(3, "English (US)", "Three", false); }},
            {"AddString over", "LANXS.DB", "Ändern",
             [](TTestLANX& c) { return c.AddString(1, "English (US)", "Hello", true); }},
            {"AddCaption new", "LANXC.DB", "Einfügen",
             [](TTestLANX& c) { return c.AddCaption("English (US)", "TForm", "OKbtn", "OK form", "", false); }},
            {"AddCaption over", "LANXC.DB", "Ändern",
             [](TTestLANX& c) { return c.AddCaption("English (US)", "TButton", "OKbtn", "Okay", "", true); }},
            {"ImportFromFile new", "LANXL.DB", "Einfügen",
             [this](TTestLANX& c) { return c.ImportFromFile(NewLanguageFile); }},
            // The language, its types and names are stored: the first write is
            // its settings row, whose data-access error ends the import with -255.
            {"ImportFromFile known", "LANXE.DB", "Ändern",
             [this](TTestLANX& c) { return c.ImportFromFile(KnownLanguageFile); }},
        };
    }

    // Runs every operation, each of which must raise the engine's error;
    // check looks at its message. None of them may leave anything behind.
    void ExpectEveryOperationFails(TTestLANX& c, const std::string& where,
                                   const std::function<void(const std::string&)>& check) {
        for (const TOperation& op : Operations()) {
            SCOPED_TRACE(where + ": " + op.Name);
            try {
                op.Run(c);
                ADD_FAILURE() << "no error";
            } catch (const EDBEngineError& e) {
                check(e.Message());
            }
            EXPECT_FALSE(c.TablesOpen());
        }
        EXPECT_EQ(List.Text(), "kept\n");
        EXPECT_FALSE(FileExists(ExportFile));
    }

    // Runs the operation and expects an error of the data-access layer
    // whose message holds each fragment; nothing may have been written.
    template <class E = EDatabaseError>
    void ExpectRefused(TTestLANX& c, const TOperation& op, const std::vector<std::string>& fragments) {
        SCOPED_TRACE(op.Name);
        try {
            const int result = op.Run(c);
            ADD_FAILURE() << "no error, result " << result;
        } catch (const E& e) {
            for (const std::string& f : fragments) EXPECT_NE(e.Message().find(f), std::string::npos) << e.Message();
        }
        EXPECT_EQ(AllRows(Db), Before);
    }

    std::vector<std::unique_ptr<TForm>> Forms;
    Lines Before;
    TStringList List;
    std::string ExportFile = Dir.File("export.ini");
    std::string NewLanguageFile = Dir.File("new.ini");
    std::string KnownLanguageFile = Dir.File("known.ini");
};

// ---------------------------------------------------------------------------

class MissingTable : public DatabaseFaults, public ::testing::WithParamInterface<char> {};

TEST_P(MissingTable, EveryOperationRaisesTheTablesErrorAndWorksOnceItIsBack) {
    const std::string table = std::string("LANX") + GetParam() + ".DB";
    Sql("ALTER TABLE \"" + table + "\" RENAME TO \"" + table + ".gone\"");
    TTestLANX& c = Fresh(Db);
    ExpectEveryOperationFails(c, table, [&](const std::string& message) {
        EXPECT_EQ(message, Format("Tabelle '%s' existiert nicht (Datenbank '%s')", {table, Db}));
    });

    Sql("ALTER TABLE \"" + table + ".gone\" RENAME TO \"" + table + "\"");
    EXPECT_EQ(AllRows(Db), Before);
    EXPECT_EQ(c.GetString(1), "Welcome to the demonstration.");
    EXPECT_EQ(c.AddName("Label1"), 0);
}

INSTANTIATE_TEST_SUITE_P(Tables, MissingTable, ::testing::Values('L', 'T', 'N', 'C', 'S', 'E'),
                         [](const auto& info) { return std::string(1, info.param); });

// ---------------------------------------------------------------------------

TEST_F(DatabaseFaults, NotADatabaseAtAllFailsEveryOperationAndCreatesNothing) {
    const std::string text = Dir.File("text.db");
    WriteFile(text, ExampleFile());
    const std::string directory = Dir.File("directory.db");
    ASSERT_TRUE(std::filesystem::create_directory(directory));
    const std::string empty = Dir.File("empty.db");
    WriteFile(empty, "");
    for (const std::string& db : {text, directory})
        ExpectEveryOperationFails(Fresh(db), db, [&](const std::string& message) {
            EXPECT_EQ(message, Format("'%s' ist keine SQLite-Datenbank", {db}));
        });
    EXPECT_EQ(ReadFile(text), ExampleFile());
    // An empty file is an empty database: it has no tables, and gets none.
    ExpectEveryOperationFails(Fresh(empty), empty, [&](const std::string& message) {
        EXPECT_EQ(message, Format("Tabelle 'LANXL.DB' existiert nicht (Datenbank '%s')", {empty}));
    });
    EXPECT_EQ(Query(empty, "SELECT count(*) FROM sqlite_master"), Lines{"0"});
}

TEST_F(DatabaseFaults, DamagedPagesRaiseTheEnginesErrorNamingTheTable) {
    // The captions table's rows lie on a page of their own; scramble it.
    Sql(R"(PRAGMA journal_mode=DELETE)");
    const Lines page = Query(Db, R"(SELECT rootpage FROM sqlite_master WHERE name = 'LANXC.DB')");
    const Lines size = Query(Db, "PRAGMA page_size");
    ASSERT_EQ(page.size(), 1u);
    ASSERT_EQ(size.size(), 1u);
    std::string bytes = ReadFile(Db);
    const size_t pageSize = std::stoul(size[0]), at = (std::stoul(page[0]) - 1) * pageSize;
    ASSERT_LE(at + pageSize, bytes.size());
    for (size_t i = at; i < at + pageSize; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xFF));
    WriteFile(Db, bytes);

    // The opening reads each table's first row: the damage shows there.
    ExpectEveryOperationFails(Fresh(Db), "damaged", [](const std::string& message) {
        EXPECT_NE(message.find("Tabelle 'LANXC.DB'"), std::string::npos) << message;
        EXPECT_NE(message.find("malformed"), std::string::npos) << message;
    });
    // The other tables' rows are as they were.
    EXPECT_EQ(Query(Db, R"(SELECT "SText" FROM "LANXS.DB" ORDER BY "SID")"),
              (Lines{"Welcome to the demonstration.", "This is the second form."}));
}

// ---------------------------------------------------------------------------

TEST_F(DatabaseFaults, ReadOnlyDatabaseIsReadAndRefusesEveryWrite) {
    TTempDir viewDir;
    TMount view = TMount::ReadOnlyView(Dir.Path(), viewDir.Path());
    if (!view.Mounted()) GTEST_SKIP() << "no read-only bind mount permitted here";
    TTestLANX& c = Fresh(viewDir.File("lanx.db"));
    for (const TOperation& op : Operations()) {
        if (op.Table) {
            if (std::string(op.Name) == "ImportFromFile known") {
                // The languages, types and names stand: the refused settings
                // row ends the import.
                EXPECT_EQ(op.Run(c), -255);
                EXPECT_EQ(AllRows(Db), Before);
                continue;
            }
            ExpectRefused(c, op, {"schreibgeschützt"});
        } else {
            SCOPED_TRACE(op.Name);
            EXPECT_EQ(op.Run(c), 0);
        }
    }
    EXPECT_EQ(List.Text(), "English (US)\n");
    EXPECT_NE(ReadFile(ExportFile).find("[en_US.Strings]\n1=Welcome to the demonstration.\n"), std::string::npos);
    EXPECT_EQ(AllRows(Db), Before);
}

// A database copied while a program had it open: rows committed since the
// last checkpoint lie in its write-ahead log ("-wal"). On read-only media
// the log is read with its index ("-shm"); without the index it cannot be
// read there, and the opening says so rather than show the database
// without those rows.
TEST_F(DatabaseFaults, ReadOnlyCopyWithItsWriteAheadLogShowsItsRowsOrRefusesToOpen) {
    TTempDir copyDir, viewDir;
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Db.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, R"(PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;
                                      INSERT INTO "LANXL.DB" VALUES (NULL, 'de', 'DE', 'Deutsch');)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::copy_file(Db + ext, copyDir.File("lanx.db") + ext);
    sqlite3_close_v2(writer);
    TMount view = TMount::ReadOnlyView(copyDir.Path(), viewDir.Path());
    if (!view.Mounted()) GTEST_SKIP() << "no read-only bind mount permitted here";
    const std::string db = viewDir.File("lanx.db");

    TTestLANX& withIndex = Fresh(db);
    withIndex.GetLanguageList(List);
    EXPECT_EQ(List.Text(), "Deutsch\nEnglish (US)\n");
    Forms.clear();

    std::filesystem::remove(copyDir.File("lanx.db-shm"));
    TTestLANX& withoutIndex = Fresh(db);
    try {
        withoutIndex.GetLanguageList(List);
        ADD_FAILURE() << "read as " << List.Text();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Message(), Format("Datenbank '%s' kann nicht geöffnet werden: ihr Protokoll '%s-wal' ist auf "
                                      "dem schreibgeschützten Datenträger nicht lesbar",
                                      {db, db}));
    }
}

// ---------------------------------------------------------------------------

// The other process keeps the database in the journal mode of the
// parameter: "wal" as the data-access layer sets it, or "delete" (the
// rollback journal), in which the opening cannot switch it to WAL.
class Locked : public DatabaseFaults, public ::testing::WithParamInterface<const char*> {};

TEST_P(Locked, ReadsGoOnWritesRaiseTheBusyErrorAndNothingIsLostAfterwards) {
    TChild locker({"lock", Db, GetParam()});
    ASSERT_EQ(locker.ReadLine(), "locked");
    const TShortBusyTimeout shortWait;

    TTestLANX& c = Fresh(Db);
    for (const TOperation& op : Operations()) {
        if (!op.Table) {
            SCOPED_TRACE(op.Name);
            EXPECT_EQ(op.Run(c), 0);
        } else if (std::string(op.Name) == "ImportFromFile known") {
            EXPECT_EQ(op.Run(c), -255);
            EXPECT_EQ(AllRows(Db), Before);
        } else {
            ExpectRefused<EDBEngineError>(
                c, op, {std::string("Tabelle '") + op.Table + "'", op.Operation, "von einem anderen Benutzer gesperrt"});
        }
    }
    EXPECT_EQ(List.Text(), "English (US)\n");

    // The other process lets go; its row goes with its transaction. The
    // same component now writes, and only what it is asked to.
    locker.CloseInput();
    ASSERT_EQ(locker.Wait(), 0);
    EXPECT_EQ(AllRows(Db), Before);
    for (const TOperation& op : Operations()) {
        SCOPED_TRACE(op.Name);
        if (op.Table) {
            EXPECT_EQ(op.Run(c), 0);
        }
    }
    EXPECT_EQ(Rows(R"(SELECT "LDisplay" FROM "LANXL.DB" ORDER BY "LID")"),
              (Lines{"English (US)", "Fr", "Fran\xC3\xA7" "ais"}));
    EXPECT_EQ(Rows(R"(SELECT "TName", "TType" FROM "LANXT.DB" ORDER BY "TID")"),
              (Lines{"TForm|1", "TButton|2", "TLabel|8"}));
    EXPECT_EQ(Rows(R"(SELECT "NName" FROM "LANXN.DB" ORDER BY "NID")"),
              (Lines{"Form1", "STRINGbtn", "OKbtn", "Label1"}));
    // The import of the known language wrote its texts back over the
    // overwrites before it.
    EXPECT_EQ(Strings(), (Lines{"English (US)|1|Welcome to the demonstration.",
                                "English (US)|2|This is the second form.", "English (US)|3|Three",
                                "Fran\xC3\xA7" "ais|1|Bienvenue"}));
    EXPECT_EQ(Captions(), (Lines{"English (US)|TForm|Form1|Translation demo|", "English (US)|TForm|OKbtn|OK form|",
                                 "English (US)|TButton|STRINGbtn|Messages|Show a message|Shows message string 1",
                                 "English (US)|TButton|OKbtn|OK|Accept the entries"}));
    EXPECT_EQ(Rows(R"(SELECT L."LDisplay" FROM "LANXE.DB" JOIN "LANXL.DB" L USING ("LID") ORDER BY 1)"),
              (Lines{"English (US)", "Fran\xC3\xA7" "ais"}));
}

INSTANTIATE_TEST_SUITE_P(JournalModes, Locked, ::testing::Values("wal", "delete"),
                         [](const auto& info) { return std::string(info.param); });

// A transaction that keeps readers out as well (an exclusive one in the
// rollback journal): every operation, the opening of the tables first,
// gives the busy error naming the table; once it ends, all works and
// nothing is lost.
TEST_F(DatabaseFaults, LockedForReadingToo) {
    TChild locker({"lock", Db, "delete", "exclusive"});
    ASSERT_EQ(locker.ReadLine(), "locked");
    const TShortBusyTimeout shortWait;

    ExpectEveryOperationFails(Fresh(Db), "exclusive", [](const std::string& message) {
        EXPECT_EQ(message, "Tabelle 'LANXL.DB': Öffnen nicht möglich, die Datenbank ist von einem anderen Benutzer "
                           "gesperrt");
    });
    locker.CloseInput();
    ASSERT_EQ(locker.Wait(), 0);
    EXPECT_EQ(AllRows(Db), Before);
    TTestLANX& c = Fresh(Db);
    EXPECT_EQ(c.GetString(1), "Welcome to the demonstration.");
    EXPECT_EQ(c.AddName("Label1"), 0);
}

// A wait for the lock that lasts says so: from BusyNoticeMs on it is told,
// with the database and how long it waits at most; when the lock goes (here
// as soon as the wait has been told), the opening goes on.
TEST_F(DatabaseFaults, AWaitForALockedDatabaseIsToldAndGoesOnWhenTheLockGoes) {
    TChild locker({"lock", Db, "delete", "exclusive"});
    ASSERT_EQ(locker.ReadLine(), "locked");
    TBusyNotices notices([&locker] { locker.CloseInput(); });
    TTestLANX& c = Fresh(Db);
    EXPECT_EQ(c.GetString(1), "Welcome to the demonstration.");
    ASSERT_FALSE(notices.Told.empty());
    char* real = realpath(Db.c_str(), nullptr);
    const std::string database = real ? real : Db;
    std::free(real);
    for (const TBusyWait& wait : notices.Told) {
        EXPECT_EQ(wait.Database, database);
        EXPECT_GE(wait.WaitedMs, BusyNoticeMs);
        EXPECT_EQ(wait.TimeoutMs, BusyTimeout());
        EXPECT_FALSE(wait.GaveUp);
    }
    EXPECT_EQ(locker.Wait(), 0);
}

// A wait that gives up is told, and the busy error follows; without a
// receiver the wait and its end are a line each on stderr.
TEST_F(DatabaseFaults, AWaitThatGivesUpIsToldAndTheBusyErrorFollows) {
    TChild locker({"lock", Db, "delete", "exclusive"});
    ASSERT_EQ(locker.ReadLine(), "locked");
    const TShortBusyTimeout wait(BusyNoticeMs + 400);
    const std::string busy = "Tabelle 'LANXL.DB': Öffnen nicht möglich, die Datenbank ist von einem anderen Benutzer "
                             "gesperrt";
    {
        TBusyNotices notices;
        try {
            Fresh(Db).GetString(1);
            ADD_FAILURE() << "no error";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.Message(), busy);
        }
        ASSERT_GE(notices.Told.size(), 2u);
        for (size_t i = 0; i + 1 < notices.Told.size(); ++i) EXPECT_FALSE(notices.Told[i].GaveUp);
        EXPECT_TRUE(notices.Told.back().GaveUp);
        EXPECT_GE(notices.Told.back().WaitedMs, BusyTimeout());
    }
    testing::internal::CaptureStderr();
    EXPECT_THROW(Fresh(Db).GetString(1), EDBEngineError);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("ist von einem anderen Benutzer gesperrt, es wird bis zu 700 ms gewartet\n"),
              std::string::npos) << said;
    EXPECT_NE(said.find("das Warten wird aufgegeben\n"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    locker.CloseInput();
    EXPECT_EQ(locker.Wait(), 0);
}

// ---------------------------------------------------------------------------

// The database on a disk that runs full in the middle of an import: the
// engine's error names the table it could not write, every row before it
// stays, and once there is room again the import completes.
TEST_F(DatabaseFaults, DiskRunningFullStopsTheImportWithTheEnginesErrorAndKeepsEveryRowBefore) {
    TTempDir mountPoint;
    // Room for the write-ahead log once the filler is gone.
    TMount disk = TMount::Tmpfs(mountPoint.Path(), 8 * 1024 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs mount permitted here";
    const std::string db = mountPoint.File("full.db");
    CreateTranslationTables(db, ".DB");
    const TLanguageFile file = LargeLanguageFile("Volltest", "vt_VT");
    WriteFile(KnownLanguageFile, file.Text());
    // Room for the opening and a part of the import.
    FillUp(mountPoint.Path());
    const std::string filler = mountPoint.File("filler");
    std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - 96 * 1024);

    TTestLANX& c = Fresh(db);
    try {
        const int result = c.ImportFromFile(KnownLanguageFile);
        ADD_FAILURE() << "the import ended with " << result;
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode() & 0xFF, SQLITE_FULL) << e.Message();
        EXPECT_NE(e.Message().find("Tabelle 'LANX"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("fehlgeschlagen"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(Query(db, "PRAGMA integrity_check"), Lines{"ok"});
    const Lines order = WriteOrder(file), written = Written(db);
    EXPECT_GT(written.size(), 0u);
    EXPECT_LT(written.size(), order.size());
    EXPECT_TRUE(IsPrefix(written, order));

    std::filesystem::remove(filler);
    EXPECT_EQ(c.ImportFromFile(KnownLanguageFile), 0);
    EXPECT_EQ(Written(db), ByTable(order));
}

}  // namespace
