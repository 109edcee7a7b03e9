// A read transaction over a pass of reads: the rows as they stood at its
// first read, the news after its end, writes committed at its end.
#include "DbTest.h"

using namespace lanx;

namespace {

class ReadTransaction : public DbTest {
protected:
    // A write through a connection of its own, as another program makes it.
    int WriteElsewhere(const std::string& sql) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(FDb.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        return rc;
    }
    static std::vector<std::string> Displays(TTable* t) {
        t->First();
        return Column(t, "LDisplay");
    }
};

const std::vector<std::string> kThree = {"deutsch", "English", "Français"};
const std::vector<std::string> kFour = {"deutsch", "English", "Español", "Français"};

TEST_F(ReadTransaction, ReadsSeeOneStateOfTheDatabaseUntilItEnds) {
    MakeLanguages();
    TTable* t = OpenTable("LANXL.DB", "LDisplay");
    TTable* other = OpenTable("LANXL.DB", "");
    {
        TReadTransaction snapshot(*t);
        EXPECT_EQ(Displays(t), kThree);
        // Another program may write meanwhile; the pass does not see it,
        // nor does any other table object on the database.
        ASSERT_EQ(WriteElsewhere(R"(INSERT INTO "LANXL.DB" VALUES (NULL, 'es', 'ES', 'Español'))"), SQLITE_OK);
        EXPECT_EQ(Displays(t), kThree);
        EXPECT_TRUE(other->FindKey({1}));
        EXPECT_FALSE(other->FindKey({4}));
        {
            TReadTransaction inner(*other);  // within one already running: nothing of its own
        }
        EXPECT_EQ(Displays(t), kThree);
    }
    EXPECT_EQ(Displays(t), kFour);
    EXPECT_TRUE(other->FindKey({4}));
}

TEST_F(ReadTransaction, WhatIsWrittenInsideIsCommittedAtItsEnd) {
    MakeLanguages();
    TTable* t = OpenTable("LANXL.DB", "LDisplay");
    {
        TReadTransaction snapshot(*t);
        t->AppendRecord({0, "es", "ES", "Español"});
        EXPECT_EQ(Displays(t), kFour);
        EXPECT_EQ(Scalar(R"(SELECT count(*) FROM "LANXL.DB")"), "3");
    }
    EXPECT_EQ(Scalar(R"(SELECT count(*) FROM "LANXL.DB")"), "4");
    // Back to one transaction per statement: others write and are seen.
    ASSERT_EQ(WriteElsewhere(R"(INSERT INTO "LANXL.DB" VALUES (NULL, 'it', 'IT', 'Italiano'))"), SQLITE_OK);
    EXPECT_EQ(Displays(t).size(), 5u);
}

TEST_F(ReadTransaction, NeedsAnOpenDataSet) {
    MakeLanguages();
    auto* t = new TTable(&FOwner);
    t->SetDatabaseName(FDb);
    t->SetTableName("LANXL.DB");
    EXPECT_THROW(TReadTransaction{*t}, EDatabaseError);
}

}  // namespace
