// Passes with Next inside a read or a write transaction, where a table keeps
// its statement stepping instead of searching afresh: every pass visits the
// rows that the same moves visit outside a transaction, whatever happens
// during it (edits, writes through the connection, a new index or range, a
// master that moves, the end of the transaction).
#include <functional>

#include "DbTest.h"

using namespace lanx;

namespace {

using Lines = std::vector<std::string>;

// Picks the transaction that Run wraps around the moves; NoTransaction is the reference for the
// other two.
enum class TMode { NoTransaction, Read, Write };

class SteppedPass : public DbTest {
protected:
    // Ten rows with equal and NULL keys, a binary and a NOCASE index, and
    // a detail table of them.
    void MakeRows() {
        // The ids come out as 1 to 10 in the order of the VALUES list, and the tests rely on that:
        // FindKey({7}) in primary key order means d:7. The key 'b' stands at ids 1 and 8 and the
        // number 3 at ids 3 and 4, so a pass has ties to get through.
        RunSql(FDb, R"(
            CREATE TABLE "P" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "k" VARCHAR(20), "n" INTEGER);
            CREATE INDEX "P.k" ON "P" ("k");
            CREATE INDEX "P.nocase" ON "P" ("k" COLLATE NOCASE);
            CREATE INDEX "P.n" ON "P" ("n" DESC, "k");
            INSERT INTO "P" ("k", "n") VALUES ('b', 1), ('A', 2), ('c', 3), ('a', 3), (NULL, 5),
                                               ('B', 6), ('d', 7), ('b', 8), ('e', NULL), ('C', 10);
            CREATE TABLE "D" ("pid" INTEGER, "x" VARCHAR(20));
            CREATE INDEX "D.pid" ON "D" ("pid", "x");
            INSERT INTO "D" VALUES (1, 'one'), (1, 'uno'), (2, 'two'), (3, 'three'), (3, 'drei'), (3, 'tres');
        )");
    }

    // Runs the moves on a fresh copy of the rows in the given mode; returns
    // what they visited.
    Lines Run(TMode mode, const std::function<void(TTable&, TTable&, Lines&)>& moves) {
        // FDb has to change before MakeRows, which creates the tables in the file it names; a
        // second run on the same file would fail at CREATE TABLE.
        FDb = FDir.File("pass" + std::to_string(FRuns++) + ".db");
        MakeRows();
        TTable* t = OpenTable("P", "k");
        TTable* other = OpenTable("P", "");   // the same connection
        Lines seen;
        if (mode == TMode::Read) {
            TReadTransaction snapshot(*t);
            moves(*t, *other, seen);
        } else if (mode == TMode::Write) {
            TWriteTransaction write(*t, "Ändern");
            moves(*t, *other, seen);
            write.Commit();
        } else {
            moves(*t, *other, seen);
        }
        // Read after the transaction object is gone, because Scalar does not see what a running
        // transaction has yet to commit. The stored rows join the visited ones, so a write lost in
        // one mode shows as a difference. The coalesce keeps the row without a key as "-5"; a row
        // without a number gives NULL, which group_concat leaves out.
        seen.push_back("rows " + Scalar(R"(SELECT group_concat(coalesce("k", '-') || "n", ',') FROM "P")"));
        return seen;
    }

    // The current row as "key:number" ("-" for NULL), or "eof".
    static std::string Row(TTable& t) {
        if (t.Eof()) return "eof";
        auto text = [&](const char* f) { return t.FieldByName(f)->IsNull() ? std::string("-") : t.FieldByName(f)->AsString(); };
        return text("k") + ":" + text("n");
    }
    // Records the row after each move, not the one it starts on, so a caller that wants the start
    // pushes Row itself. It stops early at the end: from the first of ten rows a count of 20 adds
    // nine rows and then "eof".
    static void Steps(TTable& t, int count, Lines& seen) {
        for (int i = 0; i < count && !t.Eof(); ++i) {
            t.Next();
            seen.push_back(Row(t));
        }
    }
    // Records the current row before each move, so after Steps the row where Steps stopped appears
    // a second time. The last entry is "eof", and the only one if the table is at its end already.
    static void ToEnd(TTable& t, Lines& seen) {
        while (!t.Eof()) {
            seen.push_back(Row(t));
            t.Next();
        }
        seen.push_back(Row(t));
    }

    int FRuns = 0;
};

// The moves capture nothing and get the tables and the list as arguments, so a case can run once
// per mode without carrying anything over.
struct TCase {
    const char* Name;
    std::function<void(TTable&, TTable&, Lines&)> Moves;
};

TEST_F(SteppedPass, VisitsWhatTheSameMovesVisitOutsideATransaction) {
    const std::vector<TCase> cases = {
        {"whole table on each index",
         [](TTable& t, TTable&, Lines& seen) {
             // The names leave out the "P." of the SQL; the empty one means primary key order. The
             // binary index begins -:5, A:2, B:6, C:10, a:3, the NOCASE one -:5, A:2, a:3, b:1,
             // B:6.
             for (const char* index : {"k", "nocase", "n", ""}) {
                 t.SetIndexName(index);
                 t.First();
                 ToEnd(t, seen);
             }
         }},
        {"a range, then another range in the middle of the pass",
         [](TTable& t, TTable&, Lines& seen) {
             t.SetRangeStart();
             t.FieldByName("k")->SetAsString("a");
             t.SetRangeEnd();
             t.FieldByName("k")->SetAsString("c");
             t.ApplyRange();
             Steps(t, 2, seen);
             // The new range overlaps the old one, so a statement still stepping with the old
             // bounds would end at "c" and miss d:7.
             t.SetRangeStart();
             t.FieldByName("k")->SetAsString("b");
             t.SetRangeEnd();
             t.FieldByName("k")->SetAsString("d");
             t.ApplyRange();
             ToEnd(t, seen);
             t.CancelRange();
             ToEnd(t, seen);
         }},
        {"another index in the middle of the pass",
         [](TTable& t, TTable&, Lines& seen) {
             t.First();
             Steps(t, 3, seen);
             // Three steps from -:5 stand on C:10, which is the first row of the descending "n"
             // index. The row is recorded right after the switch, so a change of position shows
             // apart from the moves that follow.
             t.SetIndexName("n");
             seen.push_back(Row(t));
             ToEnd(t, seen);
         }},
        {"the current row edited to a later key, then one to an earlier key",
         [](TTable& t, TTable&, Lines& seen) {
             t.First();
             Steps(t, 2, seen);
             t.Edit();
             // 'bb' sorts behind both 'b' rows, '0' further down sorts before 'A': the current row
             // changes its place in the very index that the pass walks.
             t.FieldByName("k")->SetAsString("bb");
             t.Post();
             seen.push_back(Row(t));
             Steps(t, 2, seen);
             t.Edit();
             t.FieldByName("k")->SetAsString("0");
             // The move posts the pending change first.
             ToEnd(t, seen);
         }},
        {"an edit that is cancelled",
         [](TTable& t, TTable&, Lines& seen) {
             t.First();
             Steps(t, 2, seen);
             t.Edit();
             // 'zz' would sort behind all other keys, so the pass would end at once if the dropped
             // value were still taken for the position.
             t.FieldByName("k")->SetAsString("zz");
             t.Cancel();
             ToEnd(t, seen);
         }},
        {"the table itself appends and deletes",
         [](TTable& t, TTable&, Lines& seen) {
             t.First();
             Steps(t, 2, seen);
             t.AppendRecord({0, "bc", 11});
             seen.push_back(Row(t));
             Steps(t, 1, seen);
             t.Delete();
             seen.push_back(Row(t));
             ToEnd(t, seen);
         }},
        {"another table object on the connection writes ahead of the pass",
         [](TTable& t, TTable& other, Lines& seen) {
             t.First();
             Steps(t, 3, seen);
             other.AppendRecord({0, "bz", 12});
             // A failing ASSERT_TRUE returns from the lambda alone; Run still finishes its
             // transaction and returns the shorter list.
             ASSERT_TRUE(other.FindKey({7}));   // d:7
             other.Delete();
             ASSERT_TRUE(other.FindKey({3}));   // c:3
             other.Edit();
             // The key stays "c", so the row keeps its place in the index and only its content
             // differs: c:33 has to come out of the pass, not c:3.
             other.FieldByName("n")->SetAsInteger(33);
             other.Post();
             ToEnd(t, seen);
         }},
        {"another table object writes while the pass is in an order of fields without an index",
         [](TTable& t, TTable& other, Lines& seen) {
             // No index gives this order, so SQLite sorts the rows before it delivers the first. A
             // statement left stepping would go on from that sorted copy and miss the writes
             // below, x:9 and C:10 turned into C:4, both ahead of c:3 where the pass stands.
             t.SetIndexFieldNames("n;id");
             t.First();
             Steps(t, 3, seen);
             other.AppendRecord({0, "x", 9});
             ASSERT_TRUE(other.FindKey({10}));   // C:10
             other.Edit();
             other.FieldByName("n")->SetAsInteger(4);
             other.Post();
             ToEnd(t, seen);
         }},
        {"back and forth",
         [](TTable& t, TTable& other, Lines& seen) {
             t.First();
             Steps(t, 3, seen);
             t.Prior();
             seen.push_back(Row(t));
             Steps(t, 2, seen);
             ASSERT_TRUE(t.FindKey({"c"}));
             Steps(t, 2, seen);
             t.Last();
             Steps(t, 1, seen);
             t.First();
             EXPECT_EQ(t.MoveBy(4), 4);
             seen.push_back(Row(t));
             other.First();   // another table's pass meanwhile
             Steps(other, 2, seen);
             ToEnd(t, seen);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const Lines outside = Run(TMode::NoTransaction, c.Moves);
        EXPECT_EQ(Run(TMode::Read, c.Moves), outside);
        EXPECT_EQ(Run(TMode::Write, c.Moves), outside);
    }
}

TEST_F(SteppedPass, ADetailFollowsItsMasterInTheMiddleOfItsPass) {
    MakeRows();
    TTable* master = OpenTable("P", "");
    TDataSource source(&FOwner);
    source.SetDataSet(master);
    auto* detail = new TTable(&FOwner);
    detail->SetDatabaseName(FDb);
    detail->SetTableName("D");
    detail->SetIndexFieldNames("pid");
    detail->SetMasterSource(&source);
    detail->SetMasterFields("id");
    detail->Open();
    TReadTransaction snapshot(*master);
    ASSERT_TRUE(master->FindKey({3}));
    detail->First();
    EXPECT_EQ(detail->FieldByName("x")->AsString(), "drei");
    detail->Next();
    EXPECT_EQ(detail->FieldByName("x")->AsString(), "three");
    ASSERT_TRUE(master->FindKey({1}));
    // Column reads from the current row on without going to the first, so "one" shows that the
    // master's move has put the detail on the first row of its new set; "tres", still to come for
    // master 3, must not appear.
    EXPECT_EQ(Column(detail, "x"), (Lines{"one", "uno"}));
    EXPECT_TRUE(detail->Eof());
}

// A write through a connection of its own, as another program makes it.
void WriteElsewhere(const std::string& db, const std::string& sql) {
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // No busy timeout is set, so a lock held by the test's own connection gives SQLITE_BUSY at
    // once and fails the check.
    EXPECT_EQ(sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(c);
}

TEST_F(SteppedPass, APassThatOutlivesItsTransactionSeesWhatOthersWroteAfterIt) {
    for (const TMode mode : {TMode::Read, TMode::Write}) {
        FDb = FDir.File(mode == TMode::Read ? "read.db" : "write.db");
        MakeRows();
        TTable* t = OpenTable("P", "k");
        {
            // Pointers let one block hold either kind of transaction; its closing brace ends the
            // transaction while the table stays open on its row.
            std::unique_ptr<TReadTransaction> read;
            std::unique_ptr<TWriteTransaction> write;
            if (mode == TMode::Read) read = std::make_unique<TReadTransaction>(*t);
            else write = std::make_unique<TWriteTransaction>(*t, "Ändern");
            t->First();
            for (int i = 0; i < 4; ++i) t->Next();
            EXPECT_EQ(Row(*t), "a:3");
            if (write) write->Commit();
        }
        // Another program writes ahead of the row, and deletes the next one.
        WriteElsewhere(FDb, R"(INSERT INTO "P" ("k", "n") VALUES ('aa', 20); DELETE FROM "P" WHERE "n" = 1;)");
        t->Next();
        // A statement kept from the ended transaction would give b:1, which is deleted by now.
        EXPECT_EQ(Row(*t), "aa:20");
        EXPECT_EQ(Column(t, "n"), (Lines{"20", "8", "3", "7", ""}));
        // Nothing keeps the old state of the database open: a writer elsewhere
        // is not kept waiting, and a new read sees its row.
        WriteElsewhere(FDb, R"(INSERT INTO "P" ("k", "n") VALUES ('ab', 21))");
        EXPECT_TRUE(t->FindKey({"ab"}));
    }
}

TEST_F(SteppedPass, InsideATransactionOthersWritesStayUnseenUntilItEnds) {
    MakeRows();
    TTable* t = OpenTable("P", "k");
    {
        TReadTransaction snapshot(*t);
        t->First();
        Lines seen{Row(*t)};
        // SQLite lets this write through beside an open read in WAL mode; with a rollback journal
        // its commit would find the database locked.
        WriteElsewhere(FDb, R"(INSERT INTO "P" ("k", "n") VALUES ('aa', 20))");
        Steps(*t, 20, seen);
        // Binary order puts NULL first and uppercase before lowercase; aa:20 would stand between
        // a:3 and b:1 if it were seen.
        EXPECT_EQ(seen, (Lines{"-:5", "A:2", "B:6", "C:10", "a:3", "b:1", "b:8", "c:3", "d:7", "e:-", "eof"}));
    }
    t->First();
    EXPECT_EQ(Column(t, "k").size(), 11u);
}

}  // namespace
