/*
 * Exercises inserting, editing and deleting rows through TTable on a SQLite file, and what the
 * table's state, cursor and stored data look like after success and after refusal. Each test fills
 * the fixture's database, opens a table by name and optional index, and then moves it between
 * dsBrowse, dsEdit and dsInsert. Many results are checked twice, through the table's fields and by
 * separate SQL, so a value held only in the edit buffer cannot pass as stored. The last two tests
 * need the operating system: a forked process that holds a write lock, and a read-only bind mount.
 */
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DbTest.h"

using namespace lanx;

namespace {

class Writing : public DbTest {};

}  // namespace

TEST_F(Writing, CountersAreAssignedByTheDatabaseWhateverTheCallerGives) {
    CreateTranslationTables(FDb);
    TTable* t = OpenTable("LANXT.DB", "TName");
    EXPECT_STREQ(t->FieldByName("TID")->ClassName().c_str(), "TAutoIncField");
    std::vector<int> ids;
    for (TVarRec given : {TVarRec(0), TVarRec(0), TVarRec(500), TVarRec(-7), TVarRec(nullptr)}) {
        // The row's name comes from the number of ids collected so far, so the five rows are T0 to
        // T4 whatever id was asked for.
        t->AppendRecord({given, "T" + std::to_string(ids.size()), 1});
        // The table stands on the posted row.
        EXPECT_EQ(t->FieldByName("TName")->AsString(), "T" + std::to_string(ids.size()));
        ids.push_back(t->FieldByName("TID")->AsInteger());
    }
    // The given 500 neither appears nor shifts the count: the third row gets 3 and the fourth 4,
    // not 501.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
    // Deleting the last row does not give its id again.
    t->Delete();
    // The deleted row was T4 with id 5. A plain SQLite row id would be the largest one left plus
    // one, which is 5 again, so the expected 6 shows that used ids are remembered.
    t->AppendRecord({0, "again", 1});
    EXPECT_EQ(t->FieldByName("TID")->AsInteger(), 6);
    // Editing a counter is refused.
    t->Edit();
    EXPECT_THROW(t->FieldByName("TID")->SetAsInteger(1), EDatabaseError);
    t->Cancel();
}

TEST_F(Writing, KeyViolationRaisesAndKeepsTheRowInItsState) {
    CreateTranslationTables(FDb);
    RunSql(FDb, R"(INSERT INTO "LANXS.DB" VALUES (1, 1, 'one'), (1, 2, 'two');)");
    TTable* t = OpenTable("LANXS.DB");
    try {
        t->AppendRecord({1, 2, "again"});
        FAIL() << "no key violation";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Message(), "Schlüsselverletzung");
    }
    EXPECT_EQ(t->State(), dsInsert);
    EXPECT_EQ(t->FieldByName("SText")->AsString(), "again");
    // The failed insert is still pending with its text, so changing only the key from 2 to the
    // free 3 lets the same row be posted.
    t->FieldByName("SID")->SetAsInteger(3);
    t->Post();
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(Scalar(R"(SELECT "SText" FROM "LANXS.DB" WHERE "SID" = 3)"), "again");

    // The same for an edited row whose key is taken.
    ASSERT_TRUE(t->FindKey({1, 1}));
    t->Edit();
    // The row moves from key (1, 1) to (1, 2), which the row 'two' already holds.
    t->FieldByName("SID")->SetAsInteger(2);
    t->FieldByName("SText")->SetAsString("changed");
    EXPECT_THROW(t->Post(), EDBEngineError);
    EXPECT_EQ(t->State(), dsEdit);
    EXPECT_EQ(t->FieldByName("SText")->AsString(), "changed");
    t->Cancel();
    // Cancel must bring back the stored text. The query after it shows that the failed Post had
    // written nothing either.
    EXPECT_EQ(t->FieldByName("SText")->AsString(), "one");
    EXPECT_EQ(Scalar(R"(SELECT "SText" FROM "LANXS.DB" WHERE "SID" = 1)"), "one");
}

TEST_F(Writing, EditPostAndCancel) {
    MakeLanguages();
    TTable* t = OpenTable("LANXL.DB", "LDisplay");
    ASSERT_TRUE(t->FindKey({"English"}));
    EXPECT_THROW(t->FieldByName("LLang")->SetAsString("x"), EDatabaseError);   // not editing
    t->Edit();
    EXPECT_EQ(t->State(), dsEdit);
    // The open index is LDisplay, so the new name also changes the row's place: Zebra sorts last,
    // and the single Next below therefore reaches the end.
    t->FieldByName("LDisplay")->SetAsString("Zebra");
    t->Post();
    // The posted row is current; it moved in the index order.
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 1);
    t->Next();
    EXPECT_TRUE(t->Eof());
    t->Edit();
    t->FieldByName("LLang")->SetAsString("xx");
    t->Cancel();
    EXPECT_EQ(t->FieldByName("LLang")->AsString(), "en");
    // Both columns are joined into one value, so one comparison proves that Zebra was stored and
    // that the cancelled xx was not.
    EXPECT_EQ(Scalar(R"(SELECT "LDisplay" || "LLang" FROM "LANXL.DB" WHERE "LID" = 1)"), "Zebraen");
    // Moving posts a modified row.
    t->Edit();
    t->FieldByName("LLang")->SetAsString("zz");
    t->First();
    EXPECT_EQ(Scalar(R"(SELECT "LLang" FROM "LANXL.DB" WHERE "LID" = 1)"), "zz");
}

TEST_F(Writing, ValuesReachTheDatabaseVerbatim) {
    CreateTranslationTables(FDb);
    TTable* t = OpenTable("LANXS.DB");
    const std::string nasty = "'); DROP TABLE \"LANXS.DB\"; --\"\\n|;";
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // The text holds both kinds of quotes, a statement end, a comment start, a line break and a
    // bar, and must come back unchanged by both ways of reading.
    t->AppendRecord({1, -2147483647 - 1, nasty});
    ASSERT_TRUE(t->FindKey({1, -2147483647 - 1}));
    EXPECT_EQ(t->FieldByName("SText")->AsString(), nasty);
    EXPECT_EQ(Scalar(R"(SELECT "SText" FROM "LANXS.DB")"), nasty);
    // A text key that is no number is an error of the conversion.
    EXPECT_THROW(t->FindKey({"one"}), EConvertError);
}

TEST_F(Writing, TooManyValuesAppendNothing) {
    CreateTranslationTables(FDb);
    TTable* t = OpenTable("LANXN.DB");
    // LANXN.DB has two columns and gets three values. The checks after it require that no
    // half-filled insert stays open.
    EXPECT_THROW(t->AppendRecord({0, "a", "b"}), EListError);
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->RecordCount(), 0);
}

TEST_F(Writing, DeleteStandsOnTheNextRowThenThePrevious) {
    MakeLanguages();
    TTable* t = OpenTable("LANXL.DB");
    ASSERT_TRUE(t->FindKey({2}));
    t->Delete();
    // Of the ids 1, 2 and 3, deleting 2 moves on to 3. Deleting 3 leaves nothing behind it, so the
    // table falls back to 1.
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 3);
    t->Delete();
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 1);
    t->Delete();
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_THROW(t->Delete(), EDatabaseError);
}

TEST_F(Writing, AReadOnlyTableRefusesChanges) {
    MakeLanguages();
    TTable* t = new TTable(&FOwner);
    t->SetDatabaseName(FDb);
    t->SetTableName("LANXL.DB");
    t->SetReadOnly(true);
    t->Open();
    EXPECT_THROW(t->Edit(), EDatabaseError);
    EXPECT_THROW(t->AppendRecord({0, "a", "b", "c"}), EDatabaseError);
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->RecordCount(), 3);
}

TEST_F(Writing, AWriteLockOfAnotherProcessWaitsThenFailsClearly) {
    CreateTranslationTables(FDb);
    TTable* t = OpenTable("LANXN.DB");
    // The child keeps its lock until it is told to go, so the append can only end by running out
    // of waiting time.
    SetBusyTimeout(100);
    // One pipe for each direction: the child reports on toParent whether it holds the lock, and
    // the parent releases it through toChild.
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens a connection of its own, since a SQLite connection must not be carried
        // across a fork. It leaves by _exit, so the fixture's destructors and the test runner's
        // exit code do not run a second time.
        sqlite3* db = nullptr;
        char c = 'x';
        if (sqlite3_open_v2(FDb.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, R"(BEGIN IMMEDIATE; INSERT INTO "LANXN.DB" VALUES (NULL, 'held');)", nullptr, nullptr,
                         nullptr) == SQLITE_OK)
            c = 'L';
        // An L means that the uncommitted insert is in place. The initial x goes out when opening
        // or locking failed, and the parent then stops.
        if (write(toParent[1], &c, 1) != 1) _exit(2);
        if (read(toChild[0], &c, 1) != 1) _exit(2);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'L');
    try {
        t->AppendRecord({0, "mine"});
        ADD_FAILURE() << "the lock did not stop the write";
    } catch (const EDBEngineError& e) {
        EXPECT_NE(e.Message().find("LANXN.DB"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("Einfügen"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("gesperrt"), std::string::npos) << e.Message();
        // The low byte of an extended SQLite result code is its primary code, so every variant of
        // SQLITE_BUSY passes.
        EXPECT_EQ(e.ErrorCode() & 0xFF, SQLITE_BUSY);
    }
    EXPECT_EQ(t->State(), dsInsert);
    // Reading goes on while the other process holds the lock.
    EXPECT_EQ(t->RecordCount(), 0);
    c = 'g';
    ASSERT_EQ(write(toChild[1], &c, 1), 1);
    int status = 0;
    // Waiting for the child's exit ensures that its commit is done and the lock is gone before the
    // pending row is posted again.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    t->Post();
    EXPECT_EQ(t->FieldByName("NName")->AsString(), "mine");
    // The child's row took id 1 when it was committed, so the row posted second gets 2.
    EXPECT_EQ(t->FieldByName("NID")->AsInteger(), 2);
    EXPECT_EQ(t->RecordCount(), 2);
}

TEST_F(Writing, ADatabaseOnReadOnlyMediaIsReadButNotWritten) {
    MakeLanguages();
    OpenTable("LANXL.DB")->Close();   // the file is in WAL mode now
    TTempDir mountPoint;
    if (mount(FDir.Path().c_str(), mountPoint.Path().c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mount here";
    // Declared after mountPoint, so it is destroyed first: the mount is detached before the
    // temporary directory under it is removed, also when the test is skipped or fails early.
    struct TUnmount {
        std::string Path;
        ~TUnmount() { umount2(Path.c_str(), MNT_DETACH); }
    } unmount{mountPoint.Path()};
    // Linux does not apply the read-only flag while making a bind mount, so a second call has to
    // remount it.
    if (mount(nullptr, mountPoint.Path().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "no read-only remount here";
    auto* t = new TTable(&FOwner);
    t->SetDatabaseName(mountPoint.File("test.db"));
    t->SetTableName("LANXL.DB");
    t->SetIndexName("LDisplay");
    t->Open();
    // The lower-case key finds the row English, so the lookup in this index ignores case.
    ASSERT_TRUE(t->FindKey({"english"}));
    EXPECT_EQ(t->FieldByName("LLang")->AsString(), "en");
    EXPECT_FALSE(t->CanModify());
    EXPECT_THROW(t->Edit(), EDatabaseError);
    EXPECT_THROW(t->AppendRecord({0, "x", "y", "z"}), EDatabaseError);
    EXPECT_EQ(t->RecordCount(), 3);
    // The owner outlives this function, so the table is deleted here to let go of the file before
    // the mount is detached.
    delete t;
}
