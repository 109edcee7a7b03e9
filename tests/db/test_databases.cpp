/*
 * Checks how opening a table finds its database file, shares the connection to it and reports what
 * goes wrong. A test first builds a file, then sets the database, table and sometimes index name
 * on a TTable and calls Open; the names have to be set before that. The outcome is read from the
 * exception, from the number of open connections, or from the file itself through Scalar, which
 * uses a connection of its own. The tables belong to FOwner and stay open until they are closed,
 * deleted or the fixture ends.
 */
#include <filesystem>
#include <fstream>

#include "DbTest.h"
#include "Schema.h"

using namespace lanx;

namespace {

class Databases : public DbTest {};

}  // namespace

TEST_F(Databases, AMissingDatabaseIsAnErrorAndNoFileIsCreated) {
    auto* t = new TTable(&FOwner);
    t->SetDatabaseName(FDir.File("absent.db"));
    t->SetTableName("LANXL.DB");
    EXPECT_THROW(t->Open(), EDBEngineError);
    EXPECT_FALSE(t->Active());
    // SQLite can create a missing file when it opens one; this shows that opening the table did
    // not.
    EXPECT_FALSE(std::ifstream(FDir.File("absent.db")).good());
    t->SetDatabaseName(FDir.Path());   // a directory is no database
    EXPECT_THROW(t->Open(), EDBEngineError);
    t->SetDatabaseName("");
    EXPECT_THROW(t->Open(), EDatabaseError);
}

TEST_F(Databases, AFileThatIsNoDatabase) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Open reads it.
    std::ofstream(FDb) << "this is not a database, just some text that is long enough to fill a header page....\n";
    auto* t = new TTable(&FOwner);
    t->SetDatabaseName(FDb);
    t->SetTableName("LANXL.DB");
    try {
        t->Open();
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_NE(e.Message().find("keine SQLite-Datenbank"), std::string::npos) << e.Message();
    }
}

TEST_F(Databases, AMissingTableIsNamed) {
    CreateTranslationTables(FDb);
    try {
        OpenTable("LANXS.db2");
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_NE(e.Message().find("'LANXS.db2'"), std::string::npos) << e.Message();
    }
    // The table object lives on in FOwner, yet its failed open must have given the connection
    // back.
    EXPECT_EQ(TDatabaseConnection::OpenCount(), 0);
}

TEST_F(Databases, TableTypeOutsideTheFourIsRefused) {
    CreateTranslationTables(FDb);
    for (TTableType type : {ttDefault, ttParadox, ttDBase, ttASCII}) {
        auto* t = new TTable(&FOwner);
        t->SetDatabaseName(FDb);
        t->SetTableName("LANXL.DB");
        t->SetTableType(type);
        EXPECT_NO_THROW(t->Open());
    }
    auto* t = new TTable(&FOwner);
    t->SetDatabaseName(FDb);
    t->SetTableName("LANXL.DB");
    // The value is refused at Open and not here: a throw from the setter would fail the test.
    t->SetTableType(static_cast<TTableType>(4));
    EXPECT_THROW(t->Open(), EDatabaseError);
}

TEST_F(Databases, OneConnectionPerFileInWalMode) {
    CreateTranslationTables(FDb);
    TTable* a = OpenTable("LANXL.DB");
    TTable* b = new TTable(&FOwner);
    // For a directory /tmp/x this spells /tmp/x/./../x/test.db, the same file as FDb in other
    // words. Connections must therefore be matched by the file and not by the text of the name.
    b->SetDatabaseName(FDir.Path() + "/./../" + FDir.Path().substr(FDir.Path().rfind('/') + 1) + "/test.db");
    b->SetTableName("LANXT.DB");
    b->Open();
    EXPECT_EQ(TDatabaseConnection::OpenCount(), 1);
    EXPECT_EQ(Scalar("PRAGMA journal_mode"), "wal");
    a->Close();
    EXPECT_EQ(TDatabaseConnection::OpenCount(), 1);
    b->Close();
    EXPECT_EQ(TDatabaseConnection::OpenCount(), 0);
}

TEST_F(Databases, TableNamesAreTakenExactlyAndQuoted) {
    // The last suffix holds a double quote, which has to be doubled inside a quoted SQL
    // identifier.
    for (const char* suffix : {".DB", "", ".", ".db", "\".x"}) {
        SCOPED_TRACE(suffix);
        TTempDir dir;
        const std::string file = dir.File("t.db");
        CreateTranslationTables(file, suffix);
        auto* t = new TTable(&FOwner);
        t->SetDatabaseName(file);
        t->SetTableName(std::string("LANXL") + suffix);
        t->SetIndexName("LDisplay");
        t->Open();
        t->AppendRecord({0, "en", "US", "English"});
        EXPECT_TRUE(t->FindKey({"english"}));
        // Deleted by hand so that the file is closed before dir, which is local to this pass, is
        // destroyed; FOwner would keep the table until the end of the test.
        delete t;
    }
}

TEST_F(Databases, AliasesNameDatabaseFilesAndOtherNamesArePaths) {
    CreateTranslationTables(FDir.File("demo.db"));
    std::filesystem::create_directories(FDir.File("aliases"));
    const std::string aliases = FDir.File("aliases/lanx-aliases.ini");
    std::ofstream(aliases) << "[DEVUDUDU]\nPATH=../demo.db\n[Absolute]\nPATH=" << FDir.File("demo.db")
                           << "\n[Empty]\nOTHER=x\n";
    setenv("LANX_ALIAS_FILE", aliases.c_str(), 1);
    EXPECT_EQ(AliasFileName(), aliases);
    // A relative PATH counts from the directory of the alias file, so aliases/../demo.db leads to
    // demo.db; canonical removes the detour before comparing. The case of the alias does not
    // matter.
    EXPECT_EQ(std::filesystem::canonical(ResolveDatabaseName("devududu")), std::filesystem::canonical(FDir.File("demo.db")));
    EXPECT_EQ(ResolveDatabaseName("Absolute"), FDir.File("demo.db"));
    EXPECT_EQ(ResolveDatabaseName(FDb), FDb);
    // A section without PATH is an error; the name is not taken as a path, as a name without a
    // section is.
    EXPECT_THROW(ResolveDatabaseName("Empty"), EDatabaseError);

    auto* t = new TTable(&FOwner);
    t->SetDatabaseName("DEVUDUDU");
    t->SetTableName("LANXL.DB");
    t->Open();
    EXPECT_TRUE(t->Active());
    // The alias file is read at each open: a new alias is found at once.
    std::ofstream(aliases, std::ios::app) << "[Later]\nPATH=../demo.db\n";
    auto* u = new TTable(&FOwner);
    u->SetDatabaseName("later");
    u->SetTableName("LANXT.DB");
    u->Open();
    EXPECT_EQ(TDatabaseConnection::OpenCount(), 1);
}

TEST_F(Databases, WithoutTheVariableTheAliasFileLiesInTheProfileDirectory) {
    // Removed first because another test in the same process may have set it.
    unsetenv("LANX_ALIAS_FILE");
    setenv("LANX_PROFILE_DIR", FDir.Path().c_str(), 1);
    EXPECT_EQ(AliasFileName(), FDir.File("lanx-aliases.ini"));
    std::ofstream(FDir.File("lanx-aliases.ini")) << "[Mine]\nPATH=test.db\n";
    CreateTranslationTables(FDb);
    EXPECT_EQ(ResolveDatabaseName("MINE"), FDb);
}

TEST_F(Databases, ABuiltDatabaseHoldsTheTablesAndTheScriptsRows) {
    std::ofstream(FDb) << "an old file in the way";
    CreateDatabase(FDb, {TranslationTablesSql(".DB"),
                         R"(CREATE TABLE "DEMO.DB" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "DateField" DATE);
                            INSERT INTO "DEMO.DB" VALUES (NULL, '2001-02-03');)"});
    TTable* demo = OpenTable("DEMO.DB");
    EXPECT_EQ(demo->FieldByName("DateField")->AsDateTime(), EncodeDate(2001, 2, 3));
    EXPECT_EQ(Scalar("PRAGMA journal_mode"), "wal");
    // Each of the six tables with its lookup order.
    const std::vector<std::pair<const char*, const char*>> tables = {
        {"LANXL.DB", "LDisplay"}, {"LANXT.DB", "TName"}, {"LANXN.DB", "NName"},
        {"LANXC.DB", ""},         {"LANXS.DB", ""},      {"LANXE.DB", "LID"}};
    for (const auto& [name, index] : tables) EXPECT_NO_THROW(OpenTable(name, index)) << name;
    EXPECT_THROW(CreateDatabase(FDb, {"CREATE TABLE broken ("}), EDBEngineError);
}
