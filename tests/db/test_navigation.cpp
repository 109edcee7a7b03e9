/*
 * Drives a TTable cursor over SQLite tables and checks where it stands after searches, moves,
 * index changes, ranges, bookmarks and master-detail links. Tests fill the database with
 * MakeLanguages or raw SQL, open tables through the fixture, move them, and compare field values,
 * State, Eof and Bof with the expected row. Many expectations rest on the three language rows: LID
 * 1 English, 2 deutsch and 3 Français, which in display order read deutsch, English, Français. The
 * steps of a test build on each other, since each move starts from the row the previous step left
 * current.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "DbTest.h"

using namespace lanx;

namespace {

class Navigation : public DbTest {};

}  // namespace

TEST_F(Navigation, FindKeyFindsOnTheIndexOrStaysWhereItStood) {
    MakeLanguages();
    TTable* t = OpenTable("LANXL.DB", "LDisplay");
    // The index ignores case.
    ASSERT_TRUE(t->FindKey({"ENGLISH"}));
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 1);
    EXPECT_EQ(t->FieldByName("LDisplay")->AsString(), "English");
    EXPECT_FALSE(t->Eof());
    EXPECT_FALSE(t->Bof());

    // A failed search must leave both the current row and the browse state alone, so LID is still
    // 1 from the hit on English.
    EXPECT_FALSE(t->FindKey({"Klingon"}));
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 1);
    EXPECT_EQ(t->State(), dsBrowse);

    // On the primary key, by the counter.
    t->SetIndexName("");
    ASSERT_TRUE(t->FindKey({3}));
    EXPECT_EQ(t->FieldByName("LDisplay")->AsString(), "Français");
    EXPECT_FALSE(t->FindKey({99}));
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 3);
}

// The key fields are LID, TID and NID in that order. {1, 3, 2} matches the second row, while {3,
// 2, 1} holds the same numbers in another order and finds nothing, so the cursor stays on "b".
TEST_F(Navigation, FindKeyOnACompositeKeyTakesTheValuesInKeyOrder) {
    CreateTranslationTables(FDb);
    RunSql(FDb, R"(INSERT INTO "LANXC.DB" VALUES (1, 2, 3, 'a', 'x');
                   INSERT INTO "LANXC.DB" VALUES (1, 3, 2, 'b', 'y');
                   INSERT INTO "LANXC.DB" VALUES (2, 1, 1, 'c', 'z');)");
    TTable* t = OpenTable("LANXC.DB");
    ASSERT_TRUE(t->FindKey({1, 3, 2}));
    EXPECT_EQ(t->FieldByName("CCaption")->AsString(), "b");
    EXPECT_FALSE(t->FindKey({3, 2, 1}));
    EXPECT_EQ(t->FieldByName("CCaption")->AsString(), "b");
    // Fewer values: the first row of that key prefix.
    ASSERT_TRUE(t->FindKey({2}));
    EXPECT_EQ(t->FieldByName("CCaption")->AsString(), "c");
    // Four values for a three-field key are an error, not a miss: the call throws instead of
    // returning false.
    EXPECT_THROW(t->FindKey({1, 2, 3, 4}), EDatabaseError);
}

// Counterpart to the case-blind LDisplay search: the TName index compares case exactly, so "tform"
// misses the stored "TForm".
TEST_F(Navigation, CaseOfTheSearchFollowsTheIndex) {
    CreateTranslationTables(FDb);
    RunSql(FDb, R"(INSERT INTO "LANXT.DB" VALUES (1, 'TForm', 1);)");
    TTable* t = OpenTable("LANXT.DB", "TName");
    EXPECT_FALSE(t->FindKey({"tform"}));
    EXPECT_TRUE(t->FindKey({"TForm"}));
}

// One index definition with the order it must produce. The rows are the same for each case, so ddl
// has to create "T" with the columns K and V that the test inserts.
struct OrderCase {
    const char* name;
    const char* ddl;      // table "T" with an index
    const char* index;    // IndexName
    std::vector<std::string> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class Orders : public DbTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(Orders, NextAndPriorWalkTheWholeIndexBothWays) {
    const OrderCase& c = GetParam();
    RunSql(FDb, c.ddl);
    // The rows get rowids 1 to 7 in the order written. Duplicate keys ('b' twice), NULL keys
    // (twice) and a pair differing in case alone ('b' and 'B') are there to make ties, which a
    // cursor stepping by key value alone would skip or repeat.
    RunSql(FDb, R"(INSERT INTO "T" ("K", "V") VALUES ('b', 'b1'), (NULL, 'n1'), ('a', 'a1'), ('B', 'B1'),
                                                 ('b', 'b2'), (NULL, 'n2'), ('c', 'c1');)");
    TTable* t = OpenTable("T", c.index);
    EXPECT_EQ(Column(t, "V"), c.expected);
    // Walking back must give the exact mirror of the forward order, ties included.
    std::vector<std::string> back(c.expected.rbegin(), c.expected.rend());
    EXPECT_EQ(ColumnBackwards(t, "V"), back);
    EXPECT_EQ(t->RecordCount(), 7);
}

// SQLite sorts NULL lowest and breaks ties in an index by rowid. Binary puts 'B' (66) before 'a'
// (97). NoCase makes b1, B1 and b2 equal, so they follow their rowids 1, 4 and 5. Descending is
// the full reverse of Binary, so b2 precedes b1 and n2 precedes n1. Mixed sorts K downwards but V
// upwards, which puts b1 before b2 again. RowOrder has no index and yields the insertion order.
INSTANTIATE_TEST_SUITE_P(
    Db, Orders,
    ::testing::Values(
        OrderCase{"Binary", R"(CREATE TABLE "T" ("K" TEXT, "V" TEXT); CREATE INDEX "T.K" ON "T" ("K");)", "K",
                  {"n1", "n2", "B1", "a1", "b1", "b2", "c1"}},
        OrderCase{"NoCase", R"(CREATE TABLE "T" ("K" TEXT, "V" TEXT); CREATE INDEX "T.K" ON "T" ("K" COLLATE NOCASE);)",
                  "K", {"n1", "n2", "a1", "b1", "B1", "b2", "c1"}},
        OrderCase{"Descending", R"(CREATE TABLE "T" ("K" TEXT, "V" TEXT); CREATE INDEX "T.K" ON "T" ("K" DESC);)", "K",
                  {"c1", "b2", "b1", "a1", "B1", "n2", "n1"}},
        OrderCase{"Mixed", R"(CREATE TABLE "T" ("K" TEXT, "V" TEXT); CREATE INDEX "T.K" ON "T" ("K" DESC, "V" ASC);)",
                  "K", {"c1", "b1", "b2", "a1", "B1", "n1", "n2"}},
        OrderCase{"RowOrder", R"(CREATE TABLE "T" ("K" TEXT, "V" TEXT);)", "",
                  {"b1", "n1", "a1", "B1", "b2", "n2", "c1"}}),
    [](const ::testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

TEST_F(Navigation, EmptyTableIsAtBothEnds) {
    CreateTranslationTables(FDb);
    TTable* t = OpenTable("LANXL.DB", "LDisplay");
    EXPECT_TRUE(t->Eof());
    EXPECT_TRUE(t->Bof());
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_EQ(t->RecordCount(), 0);
    // Moves on an empty table must be harmless: the cursor stays at the end, and fields read as an
    // empty string and 0 instead of raising an error.
    t->Next();
    t->Last();
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->FieldByName("LDisplay")->AsString(), "");
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 0);
}

TEST_F(Navigation, ChangingTheIndexKeepsTheRowAndTheSameIndexChangesNothing) {
    MakeLanguages();
    TTable* t = OpenTable("LANXL.DB", "LDisplay");
    ASSERT_TRUE(t->FindKey({"English"}));
    int changes = 0;
    // The data source counts change notifications, which shows whether setting the index that is
    // already in use refreshes anything. It must not.
    auto* ds = new TDataSource(&FOwner);
    ds->SetDataSet(t);
    ds->SetOnDataChange([&](TObject*, TField*) { ++changes; });

    t->SetIndexName("LDisplay");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 1);

    // The switch keeps English (LID 1) current and changes just its neighbours: Next now leads to
    // LID 2, whereas in display order it would lead to Français.
    t->SetIndexName("");
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 1);
    t->Next();
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 2);   // primary order now

    t->SetIndexName("LDisplay");
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 2);
    t->Next();
    EXPECT_EQ(t->FieldByName("LDisplay")->AsString(), "English");   // deutsch < English

    // A missing index is an error and leaves the order in use.
    EXPECT_THROW(t->SetIndexName("Nope"), EDatabaseError);
    EXPECT_EQ(t->IndexName(), "LDisplay");
    t->First();
    EXPECT_EQ(t->FieldByName("LDisplay")->AsString(), "deutsch");
}

TEST_F(Navigation, IndexFieldNamesPicksAnIndexOrOrdersByTheFields) {
    MakeLanguages();
    TTable* t = OpenTable("LANXL.DB");
    // Choosing by field names uses a matching index where there is one, yet IndexName does not
    // report that index. The case-blind order, deutsch before English, shows that the index was
    // used.
    t->SetIndexFieldNames("LDisplay");   // the NOCASE index
    t->First();
    EXPECT_EQ(Column(t, "LDisplay"), (std::vector<std::string>{"deutsch", "English", "Français"}));
    EXPECT_EQ(t->IndexName(), "");
    t->SetIndexFieldNames("LLang");      // no index: the field's own order
    t->First();
    EXPECT_EQ(Column(t, "LLang"), (std::vector<std::string>{"de", "en", "fr"}));
    EXPECT_THROW(t->SetIndexFieldNames("Missing"), EDatabaseError);
}

// Key order here is a (1,1,1), neg (2,-1,0), w (2,1,2), y (2,1,9), x (2,5,1), z (3,0,0). The rows
// are inserted out of this order, so the expected lists cannot come from insertion order.
TEST_F(Navigation, RangesLimitToTheKeysInKeyOrderAndLiftingRestores) {
    CreateTranslationTables(FDb);
    RunSql(FDb, R"(INSERT INTO "LANXC.DB" VALUES (2, 5, 1, 'x', ''), (1, 1, 1, 'a', ''), (2, 1, 9, 'y', ''),
                                              (3, 0, 0, 'z', ''), (2, 1, 2, 'w', ''), (2, -1, 0, 'neg', '');)");
    TTable* t = OpenTable("LANXC.DB");
    ASSERT_TRUE(t->FindKey({1, 1, 1}));
    // SetRangeStart and SetRangeEnd turn field assignments into bounds until ApplyRange returns to
    // browsing. The bounds (2,0,0) to (2,2147483647,2147483647) are inclusive and compare as whole
    // keys, so w, y and x fall inside while neg, with TID -1, lies below the start.
    t->SetRangeStart();
    EXPECT_EQ(t->State(), dsSetKey);
    t->FieldByName("LID")->SetAsInteger(2);
    t->FieldByName("TID")->SetAsInteger(0);
    t->FieldByName("NID")->SetAsInteger(0);
    t->SetRangeEnd();
    t->FieldByName("LID")->SetAsInteger(2);
    t->FieldByName("TID")->SetAsInteger(2147483647);
    t->FieldByName("NID")->SetAsInteger(2147483647);
    t->ApplyRange();
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->RecordCount(), 3);
    EXPECT_EQ(Column(t, "CCaption"), (std::vector<std::string>{"w", "y", "x"}));
    EXPECT_EQ(ColumnBackwards(t, "CCaption"), (std::vector<std::string>{"x", "y", "w"}));
    // The row exists but lies outside the range, so the search must miss it.
    EXPECT_FALSE(t->FindKey({1, 1, 1}));

    // A range on the leading key field alone.
    t->SetRangeStart();
    t->FieldByName("LID")->SetAsInteger(2);
    t->SetRangeEnd();
    t->FieldByName("LID")->SetAsInteger(3);
    t->ApplyRange();
    EXPECT_EQ(Column(t, "CCaption"), (std::vector<std::string>{"neg", "w", "y", "x", "z"}));
    // A row posted outside the range is current; the next move goes back into the range.
    t->AppendRecord({1, 0, 5, "low", ""});
    EXPECT_EQ(t->FieldByName("CCaption")->AsString(), "low");
    t->Next();
    EXPECT_EQ(t->FieldByName("CCaption")->AsString(), "neg");
    t->Delete();
    EXPECT_EQ(t->FieldByName("CCaption")->AsString(), "w");
    // Restores the six original rows behind the cursor's back, which the RecordCount of 6 after
    // CancelRange depends on.
    RunSql(FDb, R"(DELETE FROM "LANXC.DB" WHERE "CCaption" = 'low'; INSERT INTO "LANXC.DB" VALUES (2, -1, 0, 'neg', '');)");

    ASSERT_TRUE(t->FindKey({2, 5, 1}));
    t->CancelRange();
    EXPECT_EQ(t->FieldByName("CCaption")->AsString(), "x");   // the row is kept
    EXPECT_EQ(t->RecordCount(), 6);
    t->First();
    EXPECT_EQ(t->FieldByName("CCaption")->AsString(), "a");
}

// With no row to edit, Edit switches to inserting. The posted key (7,4) fits the range, and the
// count of 2 proves that a row was added and the existing one was not overwritten.
TEST_F(Navigation, AnEmptyRangeHasNoRowAndEditStartsOne) {
    CreateTranslationTables(FDb);
    RunSql(FDb, R"(INSERT INTO "LANXS.DB" VALUES (1, 1, 'one');)");
    TTable* t = OpenTable("LANXS.DB");
    t->SetRangeStart();
    t->FieldByName("LID")->SetAsInteger(7);
    t->SetRangeEnd();
    t->FieldByName("LID")->SetAsInteger(7);
    t->ApplyRange();
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_EQ(t->FieldByName("SText")->AsString(), "");
    t->Edit();
    EXPECT_EQ(t->State(), dsInsert);
    t->FieldByName("LID")->SetAsInteger(7);
    t->FieldByName("SID")->SetAsInteger(4);
    t->FieldByName("SText")->SetAsString("new");
    t->Post();
    EXPECT_EQ(t->FieldByName("SText")->AsString(), "new");
    EXPECT_EQ(Scalar(R"(SELECT count(*) FROM "LANXS.DB")"), "2");
}

// The detail table is linked through a data source on LID and must requery whenever the master's
// current row changes, whether by Next, FindKey or First.
TEST_F(Navigation, DetailFollowsEveryMoveOfTheMaster) {
    MakeLanguages();
    TTable* lang = OpenTable("LANXL.DB", "LDisplay");
    auto* src = new TDataSource(&FOwner);
    src->SetDataSet(lang);
    auto* settings = new TTable(&FOwner);
    settings->SetDatabaseName(FDb);
    settings->SetTableName("LANXE.DB");
    settings->SetMasterSource(src);
    settings->SetMasterFields("LID");
    settings->SetIndexFieldNames("LID");
    settings->Open();

    // First language in display-name order: deutsch (2), which has no settings.
    EXPECT_TRUE(settings->IsEmpty());
    EXPECT_EQ(settings->FieldByName("CurrencyString")->AsString(), "");
    EXPECT_EQ(settings->FieldByName("CurrencyDecimals")->AsInteger(), 0);
    EXPECT_EQ(settings->RecordCount(), 0);

    lang->Next();   // English
    EXPECT_EQ(settings->FieldByName("CurrencyString")->AsString(), "$");
    ASSERT_TRUE(lang->FindKey({"Français"}));
    EXPECT_EQ(settings->FieldByName("CurrencyString")->AsString(), "EUR");
    EXPECT_EQ(settings->RecordCount(), 1);
    lang->First();
    EXPECT_TRUE(settings->IsEmpty());

    // Edit without a settings row starts one, with the master's LID.
    settings->Edit();
    EXPECT_EQ(settings->State(), dsInsert);
    EXPECT_EQ(settings->FieldByName("LID")->AsInteger(), 2);
    settings->Fields(1)->SetAsString("€");
    settings->Post();
    EXPECT_EQ(Scalar(R"(SELECT "CurrencyString" FROM "LANXE.DB" WHERE "LID" = 2)"), "€");
    // Leaving deutsch and coming back makes the detail read its row again, so the value comes from
    // the stored row and not from the edit buffer.
    lang->Next();
    lang->Prior();
    EXPECT_EQ(settings->FieldByName("CurrencyString")->AsString(), "€");

    // The master at its end keeps the detail on its last row's settings.
    for (lang->First(); !lang->Eof(); lang->Next()) {}
    EXPECT_EQ(settings->FieldByName("CurrencyString")->AsString(), "EUR");
}

TEST_F(Navigation, ASecondTableObjectSeesRowsTheFirstAppended) {
    MakeLanguages();
    TTable* a = OpenTable("LANXL.DB", "LDisplay");
    TTable* b = OpenTable("LANXL.DB", "LDisplay");
    // Both table objects share one connection, so what one writes is visible to the other without
    // reopening.
    EXPECT_EQ(TDatabaseConnection::OpenCount(), 1);
    b->Last();
    EXPECT_EQ(b->FieldByName("LDisplay")->AsString(), "Français");
    a->AppendRecord({0, "zz", "ZZ", "Zulu"});
    ASSERT_TRUE(b->FindKey({"zulu"}));
    EXPECT_EQ(b->FieldByName("LLang")->AsString(), "zz");
    b->First();
    EXPECT_EQ(Column(b, "LDisplay"), (std::vector<std::string>{"deutsch", "English", "Français", "Zulu"}));

    // A change of the current row by the other object is read at the next move.
    a->Edit();
    a->FieldByName("LLang")->SetAsString("zu");
    a->Post();
    // The step away and back makes b fetch the row again.
    b->Prior();
    b->Next();
    EXPECT_EQ(b->FieldByName("LLang")->AsString(), "zu");
}

TEST_F(Navigation, RowsWrittenByAnotherProcessAreSeenAtTheNextMove) {
    MakeLanguages();
    TTable* t = OpenTable("LANXL.DB", "LDisplay");
    ASSERT_TRUE(t->FindKey({"English"}));
    // A separate process gives a writer that shares no connection state with the parent. The child
    // opens its own handle, because a SQLite connection must not be used across fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(FDb.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            // Waits up to five seconds for a lock instead of failing at once with a busy error.
            sqlite3_busy_timeout(db, 5000);
            rc = sqlite3_exec(db, R"(INSERT INTO "LANXL.DB" VALUES (NULL, 'es', 'ES', 'Español'))", nullptr, nullptr,
                              nullptr);
        }
        sqlite3_close_v2(db);
        // _exit skips the destructors and exit handlers inherited from the parent, which would
        // otherwise act on the parent's test objects and database. The exit status is how the
        // child reports its result.
        _exit(rc == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    // Waiting first guarantees that the insert is finished before the parent moves. Español sorts
    // between English and Français, so the next step from English must meet it.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    t->Next();
    EXPECT_EQ(t->FieldByName("LDisplay")->AsString(), "Español");
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 4);
}

// MoveBy returns the signed number of rows actually moved. From LID 3, the last row, 5 forward
// gives 0 and sets Eof; 5 back gives -2, stops at LID 1 and sets Bof.
TEST_F(Navigation, BookmarksAndMoveBy) {
    MakeLanguages();
    TTable* t = OpenTable("LANXL.DB");
    EXPECT_EQ(t->MoveBy(2), 2);
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 3);
    const TBookmark mark = t->GetBookmark();
    EXPECT_EQ(t->MoveBy(5), 0);
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->MoveBy(-5), -2);
    EXPECT_TRUE(t->Bof());
    t->GotoBookmark(mark);
    EXPECT_EQ(t->FieldByName("LID")->AsInteger(), 3);
    // A bookmark to a deleted row has no target, so going to it throws.
    t->Delete();
    EXPECT_THROW(t->GotoBookmark(mark), EDatabaseError);
}
