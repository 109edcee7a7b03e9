// Opening the six translation tables: names, links and indexes, the first
// location of a language, and failed openings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_core.h"

using namespace lanx;
using namespace lanx::test;

namespace {

// The tests watch three things that can move separately: the LanguageID of the component, the
// current row of its languages table, and the settings row linked to that row.
class CoreTables : public CoreTest {
protected:
    // A component with the remembered name `language`, read from the INI
    // file as Loaded reads it (AutoTranslate off: Loaded opens nothing).
    TTestLANX* Remembering(const std::string& language) {
        // Each call replaces the INI file and makes a new component, so one test can call this
        // repeatedly with different names.
        WriteIni("[LANX]\nLANXLang=" + language + "\n");
        auto* c = NewComponent(&Owner);
        c->Loaded();
        EXPECT_EQ(c->Language(), language);
        // The tests need OpenTables to be the first opening, because only that one locates the
        // remembered language. If Loaded had opened the tables, they would check the wrong call.
        EXPECT_FALSE(c->TablesOpen());
        return c;
    }

    // Reads the row the table stands on, which need not be the language in LanguageID: moving the
    // table directly leaves the ID as it was.
    std::string CurrentDisplay(TTestLANX* c) { return c->LangTable()->FieldByName("LDisplay")->AsString(); }
    // Goes through the linked table, so the result belongs to the current languages row and is
    // empty when that language has no settings.
    std::string SettingsCurrency(TTestLANX* c) {
        return c->SettingsTable()->FieldByName("CurrencyString")->AsString();
    }

    TComponent Owner{nullptr};
};

struct ExtensionCase {
    std::string TableExtention;   // as assigned to the property
    std::string Suffix;           // what the table names end in
};

}  // namespace

// The order of the steps decides the result: the text is cut to three characters, then compared
// with "---", and otherwise put behind a dot. So "----" ends as no extension, while "--" is too
// short to match and gives ".--".
TEST_F(CoreTables, ExtensionRuleNamesTheSixTables) {
    const ExtensionCase cases[] = {
        {"DB", ".DB"},
        {"db", ".db"},     // used as it stands, lower case included
        {"---", ""},       // no extension
        {"", "."},         // the empty text still gives the dot
        {"--", ".--"},
        {"----", ""},      // cut to three characters first: "---"
        {"äöüß", ".äöü"},  // cut by characters
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("TableExtention '" + c.TableExtention + "'");
        // Each case has its own database file, so a wrongly built name cannot find the tables of
        // an earlier case.
        const std::string db = Dir.File("ext" + std::to_string(n++) + ".db");
        CreateTranslationTables(db, c.Suffix);
        // Declared inside the loop, so the component and its tables are gone before the next case
        // begins.
        TComponent owner(nullptr);
        auto* lanx = new TTestLANX(&owner);
        lanx->SetDatabaseName(db);
        lanx->SetTableType(ttParadox);
        // The extension has to be set before OpenTables, which opens the tables under the names
        // built from it.
        lanx->SetTableExtention(c.TableExtention);
        ASSERT_TRUE(lanx->OpenTables());
        const std::pair<TTable*, char> tables[] = {
            {lanx->LangTable(), 'L'},    {lanx->TypeTable(), 'T'},   {lanx->NameTable(), 'N'},
            {lanx->CaptionTable(), 'C'}, {lanx->StringTable(), 'S'}, {lanx->SettingsTable(), 'E'},
        };
        for (const auto& [table, letter] : tables) {
            // Stops the test on a null pointer, since the checks below go through it.
            ASSERT_NE(table, nullptr);
            // For the letter L the name is "LANXL.DB" with the extension "DB", and plain "LANXL"
            // with "---".
            EXPECT_EQ(table->TableName(), std::string("LANX") + letter + c.Suffix);
            EXPECT_EQ(table->DatabaseName(), db);
            EXPECT_EQ(table->TableType(), ttParadox);
            EXPECT_TRUE(table->Active());
        }
    }
}

// The properties checked here carry the behaviour of the later tests: the link makes the settings
// follow the language, and the LDisplay index decides which language is the first.
TEST_F(CoreTables, OpeningLinksSettingsToLanguagesAndSelectsTheLookupIndexes) {
    auto* c = NewComponent(&Owner);
    ASSERT_TRUE(c->OpenTables());
    EXPECT_TRUE(c->TablesOpen());

    // Six tables and one data source, all owned by the component.
    EXPECT_EQ(c->ComponentCount(), 7);
    for (int i = 0; i < c->ComponentCount(); ++i) EXPECT_EQ(c->Components(i)->Owner(), c);
    ASSERT_NE(c->LangSource(), nullptr);
    EXPECT_EQ(c->LangSource()->Owner(), c);
    EXPECT_EQ(c->LangSource()->DataSet(), c->LangTable());

    // A master-detail link: LID of the current languages row selects the settings rows with the
    // same LID. Moving the languages table is therefore enough to change the settings row.
    EXPECT_EQ(c->SettingsTable()->MasterSource(), c->LangSource());
    EXPECT_EQ(c->SettingsTable()->MasterFields(), "LID");
    EXPECT_EQ(c->SettingsTable()->IndexFieldNames(), "LID");

    EXPECT_EQ(c->LangTable()->IndexName(), "LDisplay");
    EXPECT_EQ(c->TypeTable()->IndexName(), "TName");
    EXPECT_EQ(c->NameTable()->IndexName(), "NName");
    EXPECT_EQ(c->CaptionTable()->IndexName(), "");   // primary keys
    EXPECT_EQ(c->StringTable()->IndexName(), "");
    // LID leads both keys, so the entries of one language lie together and a lookup gives the
    // language first, then the type and name, or the string number.
    EXPECT_EQ(c->CaptionTable()->IndexFields(), (std::vector<std::string>{"LID", "TID", "NID"}));
    EXPECT_EQ(c->StringTable()->IndexFields(), (std::vector<std::string>{"LID", "SID"}));
}

// English is the second of three languages both as added and by display name, so neither a first
// nor a last row taken by mistake would pass.
TEST_F(CoreTables, FirstOpeningLocatesTheRememberedLanguage) {
    AddLanguageRow("de", "DE", "Deutsch");
    const int32_t en = AddLanguageRow("en", "US", "English");
    AddLanguageRow("fr", "FR", "Français");
    AddSettingsRow(en, {{"CurrencyString", "US$"}});

    auto* c = Remembering("English");
    ASSERT_TRUE(c->OpenTables());
    EXPECT_EQ(c->LanguageID(), en);
    EXPECT_EQ(CurrentDisplay(c), "English");
    EXPECT_EQ(SettingsCurrency(c), "US$");   // the settings row follows
}

// An empty remembered name and an unknown one are treated alike: the opening succeeds and takes
// the first language, and the settings come from that language too.
TEST_F(CoreTables, FirstOpeningFallsBackToTheFirstLanguageInDisplayNameOrder) {
    // Added out of display-name order: the first row is not the first language.
    AddLanguageRow("zu", "ZA", "isiZulu");
    const int32_t de = AddLanguageRow("de", "DE", "Deutsch");
    AddLanguageRow("en", "US", "English");
    AddSettingsRow(de, {{"CurrencyString", "DM"}});

    // The list holds plain character pointers; naming std::string as the loop type converts them,
    // which the "+" in the trace below needs.
    for (const std::string remembered : {"", "Klingonisch"}) {
        SCOPED_TRACE("remembered '" + remembered + "'");
        // The fallback belongs to the first opening of a component, so each name needs a component
        // of its own.
        auto* c = Remembering(remembered);
        ASSERT_TRUE(c->OpenTables());
        EXPECT_EQ(c->LanguageID(), de);
        EXPECT_EQ(CurrentDisplay(c), "Deutsch");
        EXPECT_EQ(SettingsCurrency(c), "DM");
        // The name that was not found is still the remembered one.
        EXPECT_EQ(c->Language(), remembered);
        EXPECT_EQ(c->GetLanguage(), remembered);
    }
}

// With no language to fall back to, the opening still succeeds and LanguageID becomes 0. This is
// not the -1 of a component whose opening failed, so code that tests the ID must keep the two
// apart.
TEST_F(CoreTables, FirstOpeningOnAnEmptyLanguagesTableCountsAsLocated) {
    auto* c = Remembering("English");
    ASSERT_TRUE(c->OpenTables());
    EXPECT_EQ(c->LanguageID(), 0);
    EXPECT_TRUE(c->SettingsTable()->IsEmpty());
    // Fields of a table without rows can be read and give an empty text or 0; they do not raise.
    EXPECT_EQ(SettingsCurrency(c), "");
    EXPECT_EQ(c->SettingsTable()->FieldByName("CurrencyDecimals")->AsInteger(), 0);
    // A language has been located: an unknown name now changes nothing.
    EXPECT_FALSE(c->LocateLanguage("Deutsch"));
    EXPECT_EQ(c->LanguageID(), 0);
}

TEST_F(CoreTables, SecondOpeningReturnsAtOnceAndLocatesNothing) {
    const int32_t de = AddLanguageRow("de", "DE", "Deutsch");
    AddLanguageRow("en", "US", "English");
    auto* c = Remembering("Deutsch");
    ASSERT_TRUE(c->OpenTables());
    ASSERT_EQ(c->LanguageID(), de);
    // Kept to show below that the second call leaves the same table objects in place and does not
    // build new ones.
    TTable* langTable = c->LangTable();
    TTable* settings = c->SettingsTable();

    c->StoreLanguage("English");   // remembered, not located
    // Moves the table behind the component's back to English, the last by display name. A second
    // opening that located anything would change LanguageID to English or bring the table back to
    // Deutsch.
    c->LangTable()->Last();
    EXPECT_TRUE(c->OpenTables());
    EXPECT_EQ(c->LanguageID(), de);
    EXPECT_EQ(CurrentDisplay(c), "English");   // the table stays where it was moved
    EXPECT_EQ(c->LangTable(), langTable);
    EXPECT_EQ(c->SettingsTable(), settings);
    EXPECT_EQ(c->ComponentCount(), 7);
}

// The three languages differ in their settings, 2 and 3 decimals and no row, so values left over
// from the language before would be noticed at each step.
TEST_F(CoreTables, LocateLanguageMovesTheSettingsRowWithTheLanguage) {
    const int32_t de = AddLanguageRow("de", "DE", "Deutsch");
    const int32_t en = AddLanguageRow("en", "US", "English");
    const int32_t eo = AddLanguageRow("eo", "", "Esperanto");   // no settings row
    AddSettingsRow(de, {{"CurrencyString", "DM"}, {"CurrencyDecimals", 2}});
    AddSettingsRow(en, {{"CurrencyString", "US$"}, {"CurrencyDecimals", 3}});

    auto* c = Remembering("Deutsch");
    ASSERT_TRUE(c->OpenTables());
    ASSERT_EQ(SettingsCurrency(c), "DM");

    // Nothing is done to the settings table between this call and the checks; the link alone
    // brings the new row.
    ASSERT_TRUE(c->LocateLanguage("English"));
    EXPECT_EQ(c->LanguageID(), en);
    EXPECT_EQ(SettingsCurrency(c), "US$");
    EXPECT_EQ(c->SettingsTable()->FieldByName("CurrencyDecimals")->AsInteger(), 3);

    // Esperanto comes after a language that has settings, so the empty results show that the row
    // of English was let go. A missing settings row does not make the location fail.
    ASSERT_TRUE(c->LocateLanguage("Esperanto"));
    EXPECT_EQ(c->LanguageID(), eo);
    EXPECT_TRUE(c->SettingsTable()->IsEmpty());
    EXPECT_EQ(SettingsCurrency(c), "");
    EXPECT_EQ(c->SettingsTable()->FieldByName("CurrencyDecimals")->AsInteger(), 0);
}

// Unlike the first opening, a later location has no fallback. English is not the first language by
// display name, so a jump to Deutsch would show in the ID, the current row and the currency.
TEST_F(CoreTables, LocateLanguageWithAnUnknownNameChangesNothingOnceALanguageIsLocated) {
    AddLanguageRow("de", "DE", "Deutsch");
    const int32_t en = AddLanguageRow("en", "US", "English");
    AddSettingsRow(en, {{"CurrencyString", "US$"}});
    auto* c = Remembering("English");
    ASSERT_TRUE(c->OpenTables());

    for (const std::string name : {"Klingonisch", ""}) {
        EXPECT_FALSE(c->LocateLanguage(name)) << name;
        EXPECT_EQ(c->LanguageID(), en);
        EXPECT_EQ(CurrentDisplay(c), "English");
        EXPECT_EQ(SettingsCurrency(c), "US$");
        EXPECT_EQ(c->Language(), "English");
    }
}

namespace {

// Sql and Repair must cancel each other out, because the cases run one after another on the same
// database.
struct BrokenCase {
    const char* What;
    const char* Sql;        // breaks the fixture's database
    const char* Message;    // part of the error's message
    const char* Repair;     // makes it whole again
};

}  // namespace

// Each round goes through the same steps: break the database, fail to open, check that nothing is
// left, repair it, and open again with the same component.
TEST_F(CoreTables, FailedOpeningRaisesLeavesTheTablesClosedAndALaterOneOpensAFreshSet) {
    const BrokenCase cases[] = {
        {"strings table missing", R"(DROP TABLE "LANXS.DB")", "LANXS.DB",
         R"(CREATE TABLE "LANXS.DB" ("LID" INTEGER NOT NULL, "SID" INTEGER NOT NULL, "SText" VARCHAR(255),
            PRIMARY KEY ("LID", "SID")))"},
        {"settings table missing", R"(ALTER TABLE "LANXE.DB" RENAME TO "LANXE.OLD")", "LANXE.DB",
         R"(ALTER TABLE "LANXE.OLD" RENAME TO "LANXE.DB")"},
        {"names index missing", R"(DROP INDEX "LANXN.DB.NName")", "NName",
         R"(CREATE INDEX "LANXN.DB.NName" ON "LANXN.DB" ("NName"))"},
        {"languages without LID", R"(ALTER TABLE "LANXL.DB" RENAME COLUMN "LID" TO "XID")", "Feld 'LID' nicht gefunden",
         R"(ALTER TABLE "LANXL.DB" RENAME COLUMN "XID" TO "LID")"},
    };
    for (const auto& b : cases) {
        SCOPED_TRACE(b.What);
        // The row has to be added before the damage is done, since the last case renames the LID
        // column of this very table.
        AddLanguageRow("en", "US", "English");
        Sql(b.Sql);
        TComponent owner(nullptr);
        auto* c = NewComponent(&owner);
        try {
            c->OpenTables();
            // Records the failure without leaving the test, so the repair below still runs and the
            // next case finds a whole database.
            ADD_FAILURE() << "the opening did not raise";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(e.Message().find(b.Message), std::string::npos) << e.Message();
        }
        // Expected of each case alike, also of the last, where the tables are all there and only a
        // field is missing. An ID of -1 means that no language is located, so the next opening
        // counts as a first one.
        EXPECT_FALSE(c->TablesOpen());
        EXPECT_EQ(c->LanguageID(), -1);
        // Nothing of the failed attempt is left to be used.
        EXPECT_EQ(c->ComponentCount(), 0);
        EXPECT_EQ(c->LangTable(), nullptr);
        EXPECT_EQ(c->SettingsTable(), nullptr);
        EXPECT_EQ(c->LangSource(), nullptr);

        // The next operation that needs the tables tries again from the start.
        Sql(b.Repair);
        TStringList list;
        // GetLanguageList opens the tables itself when they are closed, so no call of OpenTables
        // is needed after the repair. It gives one line for each display name.
        c->GetLanguageList(list);
        EXPECT_EQ(list.Text(), "English\n");
        EXPECT_TRUE(c->TablesOpen());
        EXPECT_EQ(c->ComponentCount(), 7);
        for (TTable* t : {c->LangTable(), c->TypeTable(), c->NameTable(), c->CaptionTable(), c->StringTable(),
                          c->SettingsTable()})
            EXPECT_TRUE(t && t->Active());
        EXPECT_EQ(c->SettingsTable()->MasterSource(), c->LangSource());
        // Removes the language again; otherwise the next round would add a second "English" and
        // the list would have two lines.
        Sql(R"(DELETE FROM "LANXL.DB")");
    }
}
