// Choosing a language (locate, store, locale, walk), the remembered name and
// the language list.
#include "LanxFixture.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Forms.h"
#include "IniFiles.h"
#include "StdCtrls.h"
#include "SysUtils.h"

using namespace lanx;
using namespace lanx::test;

namespace {

// Two languages, "English" added before "Deutsch" (so that display-name
// order differs from the order of the ids), each with its settings row and a
// caption for the form's label.
class LanguageTest : public LanxTest {
protected:
    // The base class sets up first, since the rows added here need its tables. The form owns the
    // label and the component, so neither is deleted by hand.
    void SetUp() override {
        LanxTest::SetUp();
        EnglishId = AddLanguage("English", "en", "US", "dddd, mmmm d, yyyy", "Hello");
        DeutschId = AddLanguage("Deutsch", "de", "DE", "dddd, d. mmmm yyyy", "Hallo");
        Label = new TLabel(&Form);
        Label->SetName("Label1");
        Label->SetCaption("untranslated");
        Lanx = NewComponent(&Form);
        Lanx->SetAutoTranslate(true);
        // Records the state during the walk, which cannot be told apart afterwards: whether the
        // name was already in the INI file and the locale already applied when the label was
        // reached.
        Lanx->SetOnTranslate([this](TObject*, TObject* source, const std::string&, const std::string&, int16_t,
                                    std::string&, std::string&, bool&) {
            // Other objects met by the walk are not recorded, so Seen grows by one for each walk
            // over the label.
            if (source != Label) return;
            Seen.push_back({StoredLanguage(), std::string(LongDateFormat), Lanx->LanguageID()});
        });
        // A marker set after everything else in the set-up. While it is still there, no locale
        // step has run.
        LongDateFormat = "untouched";
    }

    // Adds a language with a complete settings row: the id and 18 values, of which only the long
    // date format differs between languages. That format is therefore the sign of whose locale is
    // applied.
    int32_t AddLanguage(const std::string& display, const std::string& lang, const std::string& region,
                        const std::string& longDate, const std::string& caption) {
        const int32_t lid = Rows().Language(display, lang, region);
        Rows().Append('E', {lid, "$", 0, 0, ",", ".", 2, "/", "m/d/yy", longDate, ":", "am", "pm", "h:nn", "h:nn:ss",
                            "Jan", "January", "Sun", "Sunday"});
        // Type and name are added by the first call and shared by the later ones; 0 means not
        // added yet. Both languages thus have a caption for the same label.
        if (!TypeId) TypeId = Rows().Type("TLabel", 1);
        if (!NameId) NameId = Rows().Name("Label1");
        Rows().Caption(lid, TypeId, NameId, caption, "");
        return lid;
    }

    // "LANXLang" as the application INI file holds it now ("<none>" when
    // the key is missing).
    std::string StoredLanguage() const { return TIniFile(IniPath()).ReadString("LANX", "LANXLang", "<none>"); }

    // One snapshot from the translation handler. The defaulted comparison lets whole snapshots be
    // compared in one expectation.
    struct TSeen {
        std::string Stored;
        std::string LongDate;
        int32_t LanguageID;
        bool operator==(const TSeen&) const = default;
    };

    TForm Form{nullptr};
    TLabel* Label = nullptr;
    TTestLANX* Lanx = nullptr;
    int32_t EnglishId = 0, DeutschId = 0, TypeId = 0, NameId = 0;
    // What the walk's OnTranslate saw for the label.
    std::vector<TSeen> Seen;
};

// The final state alone would not show the order of the steps, so the snapshot from the walk is
// checked as well.
TEST_F(LanguageTest, LocatesStoresAppliesTheLocaleAndTranslatesInThatOrder) {
    EXPECT_TRUE(Lanx->SetLanguage("English"));
    EXPECT_EQ(Lanx->LanguageID(), EnglishId);
    EXPECT_EQ(Lanx->GetLanguage(), "English");
    EXPECT_EQ(StoredLanguage(), "English");
    EXPECT_EQ(std::string(LongDateFormat), "dddd, mmmm d, yyyy");
    EXPECT_EQ(Label->Caption(), "Hello");
    // While the walk runs the name is stored and the locale applied.
    EXPECT_EQ(Seen, (std::vector<TSeen>{{"English", "dddd, mmmm d, yyyy", EnglishId}}));

    // A second change, starting from a chosen language, goes through the same steps and replaces
    // what the first one left.
    EXPECT_TRUE(Lanx->SetLanguage("Deutsch"));
    EXPECT_EQ(Label->Caption(), "Hallo");
    EXPECT_EQ(Seen.back(), (TSeen{"Deutsch", "dddd, d. mmmm yyyy", DeutschId}));
    // The INI file is opened for the store and let go afterwards, not kept for the next change.
    EXPECT_FALSE(Lanx->HoldsIniFile());
}

// Choosing the current language is not skipped. A caller can use it to restore the locale, the
// form and the stored name.
TEST_F(LanguageTest, ChoosingTheSameLanguageAgainRunsEveryStepAgain) {
    ASSERT_TRUE(Lanx->SetLanguage("English"));
    // With the file gone, the name can be there afterwards only if it was written again.
    std::filesystem::remove(IniPath());
    Label->SetCaption("changed");
    LongDateFormat = "changed";
    EXPECT_TRUE(Lanx->SetLanguage("English"));
    EXPECT_EQ(StoredLanguage(), "English");
    EXPECT_EQ(std::string(LongDateFormat), "dddd, mmmm d, yyyy");
    EXPECT_EQ(Label->Caption(), "Hello");
    EXPECT_EQ(Seen.size(), 2u);
}

// The name is looked up before anything else happens, so a name without a row gives false and
// leaves the INI file, the locale, the form and the current row as they were.
TEST_F(LanguageTest, AnUnknownNameChangesNothing) {
    ASSERT_TRUE(Lanx->SetLanguage("English"));
    std::filesystem::remove(IniPath());
    Label->SetCaption("changed");
    LongDateFormat = "changed";
    Seen.clear();
    EXPECT_FALSE(Lanx->SetLanguage("Klingon"));
    // Not even an empty file was created in place of the one removed.
    EXPECT_FALSE(std::filesystem::exists(IniPath()));
    EXPECT_EQ(Lanx->GetLanguage(), "English");
    EXPECT_EQ(Lanx->LanguageID(), EnglishId);
    EXPECT_EQ(std::string(LongDateFormat), "changed");
    EXPECT_EQ(Label->Caption(), "changed");
    EXPECT_TRUE(Seen.empty());
}

// SetLanguage as the component's first operation, the name in the INI file
// having been read when it was loaded.
struct TFirstCase {
    const char* Remembered;  // nullptr: no INI file
    bool LocatesEnglish;     // else the first in display-name order
};
void PrintTo(const TFirstCase& c, std::ostream* os) { *os << (c.Remembered ? c.Remembered : "(none)"); }

class LanguageFirstTest : public LanguageTest, public ::testing::WithParamInterface<TFirstCase> {};

// Here the tables are still closed, so SetLanguage has to open them before it can look for the
// name. Opening them makes a row current, but that must not count as a choice: nothing is stored,
// applied or translated.
TEST_P(LanguageFirstTest, AnUnknownNameOpensTheTablesAndReturnsFalseWithoutStoring) {
    const TFirstCase& c = GetParam();
    if (c.Remembered) TIniFile(IniPath()).WriteString("LANX", "LANXLang", c.Remembered);
    // Switched off while Loaded runs, so that it reads the name but leaves the tables closed;
    // switched on again so that a wrongly run locale step or walk would show.
    Lanx->SetAutoTranslate(false);
    Lanx->Loaded();
    Lanx->SetAutoTranslate(true);
    ASSERT_FALSE(Lanx->TablesOpen());

    EXPECT_FALSE(Lanx->SetLanguage("Klingon"));
    EXPECT_TRUE(Lanx->TablesOpen());
    // Opening locates the remembered language if it has a row. Otherwise the first in display-name
    // order stands in, and that is Deutsch although English was added first.
    EXPECT_EQ(Lanx->LanguageID(), c.LocatesEnglish ? EnglishId : DeutschId);
    // The remembered name stays, even one that has no row, such as Esperanto.
    EXPECT_EQ(Lanx->GetLanguage(), c.Remembered ? c.Remembered : "");
    EXPECT_EQ(StoredLanguage(), c.Remembered ? c.Remembered : "<none>");
    EXPECT_EQ(std::string(LongDateFormat), "untouched");
    EXPECT_EQ(Label->Caption(), "untranslated");
    EXPECT_TRUE(Seen.empty());
}

INSTANTIATE_TEST_SUITE_P(Remembered, LanguageFirstTest,
                         ::testing::Values(TFirstCase{nullptr, false}, TFirstCase{"English", true},
                                           TFirstCase{"Esperanto", false}),
                         [](const auto& info) {
                             return std::string(info.param.Remembered ? info.param.Remembered : "None");
                         });

// The search ignores case, but the name kept and stored is the caller's spelling, not the one in
// the table. It can be stored like this because the next search ignores case too.
TEST_F(LanguageTest, ANameDifferingInCaseFindsTheRowAndTheCallersTextIsStored) {
    EXPECT_TRUE(Lanx->SetLanguage("eNGLISH"));
    EXPECT_EQ(Lanx->LanguageID(), EnglishId);
    EXPECT_EQ(Lanx->GetLanguage(), "eNGLISH");
    EXPECT_EQ(StoredLanguage(), "eNGLISH");
    EXPECT_EQ(Label->Caption(), "Hello");
}

TEST_F(LanguageTest, WithoutAutoTranslateTheLanguageChangesButNotTheLocaleOrTheForm) {
    Rows().String(EnglishId, 1, "English message");
    Rows().String(DeutschId, 1, "Deutsche Meldung");
    Lanx->SetAutoTranslate(false);
    // Reading a string opens the tables, with Deutsch as the first language in display-name order.
    // The change to English then shows in the same string.
    ASSERT_EQ(Lanx->GetString(1), "Deutsche Meldung");
    EXPECT_TRUE(Lanx->SetLanguage("English"));
    EXPECT_EQ(StoredLanguage(), "English");
    EXPECT_EQ(Lanx->LanguageID(), EnglishId);
    EXPECT_EQ(std::string(LongDateFormat), "untouched");
    EXPECT_EQ(Label->Caption(), "untranslated");
    // Strings are looked up under the current language at the moment of the call, so they follow
    // the change even without AutoTranslate.
    EXPECT_EQ(Lanx->GetString(1), "English message");
}

// The locale belongs to the process and needs no form, so it is applied; there is just no owner
// whose components could be translated.
TEST_F(LanguageTest, WithoutAnOwnerTheLocaleIsAppliedAndNothingIsWalked) {
    // Without an owner nobody else frees the component, so the test holds it itself.
    std::unique_ptr<TTestLANX> alone(NewComponent(nullptr));
    alone->SetAutoTranslate(true);
    EXPECT_TRUE(alone->SetLanguage("English"));
    EXPECT_EQ(std::string(LongDateFormat), "dddd, mmmm d, yyyy");
    EXPECT_EQ(StoredLanguage(), "English");
}

// Restores the working directory when it goes.
class TWorkingDirectory {
public:
    // The old directory is saved in the initialiser, before the body changes it.
    explicit TWorkingDirectory(const std::string& dir) : FOld(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    // Runs as well when an assertion leaves the test early, so later tests start in the usual
    // directory.
    ~TWorkingDirectory() { std::filesystem::current_path(FOld); }

private:
    std::filesystem::path FOld;
};

struct TIniErrorCase {
    const char* Name;
    const char* IniName;
    // Makes the file unwritable within the fixture's directory.
    void (*Prepare)(const std::string& dir);
};
void PrintTo(const TIniErrorCase& c, std::ostream* os) { *os << c.Name; }

class LanguageIniErrorTest : public LanguageTest, public ::testing::WithParamInterface<TIniErrorCase> {};

// The store comes after the row was located and before the locale and the walk. If it raises, the
// new language is current, but the later steps have not run, and the caller sees the error.
TEST_P(LanguageIniErrorTest, AFailedStoreLeavesTheLanguageChosenButNeitherLocaleNorForm) {
    const TIniErrorCase& c = GetParam();
    c.Prepare(Dir.Path());
    // The INI names are relative, so they must resolve inside the fixture's directory, where
    // Prepare has set up the obstacle.
    TWorkingDirectory cwd(Dir.Path());
    Lanx->SetIniName(c.IniName);
    ASSERT_TRUE(Lanx->OpenTables());
    // Deutsch is current at first, so that the change to English can be seen in spite of the
    // error.
    ASSERT_EQ(Lanx->LanguageID(), DeutschId);
    try {
        Lanx->SetLanguage("English");
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        // The message carries the name as it was set, without a directory added.
        EXPECT_EQ(e.Message(), Format("Kann nicht nach %s schreiben", {c.IniName}));
    }
    EXPECT_EQ(Lanx->LanguageID(), EnglishId);
    EXPECT_EQ(Lanx->GetLanguage(), "English");
    // The file object is released on the way out of the error too.
    EXPECT_FALSE(Lanx->HoldsIniFile());
    EXPECT_EQ(std::string(LongDateFormat), "untouched");
    EXPECT_EQ(Label->Caption(), "untranslated");
    EXPECT_TRUE(Seen.empty());
}

// Two ways to make writing fail: a directory with the file's name, and a path through a directory
// that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Files, LanguageIniErrorTest,
    ::testing::Values(
        TIniErrorCase{"DirectoryInItsPlace", "TEST.INI",
                      [](const std::string& dir) { std::filesystem::create_directory(dir + "/TEST.INI"); }},
        TIniErrorCase{"MissingDirectory", "nodir/L.INI", [](const std::string&) {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// An error after the store: of the locale step (a settings table without
// the column CurrencyFormat) or of the walk (a handler that raises).
struct TLaterErrorCase {
    const char* Name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*Prepare)(TTestLANX& lanx, const std::string& db);
    const char* Message;
    const char* LongDate;  // as the error leaves it
};
void PrintTo(const TLaterErrorCase& c, std::ostream* os) { *os << c.Name; }

class LanguageLaterErrorTest : public LanguageTest, public ::testing::WithParamInterface<TLaterErrorCase> {};

// By the time these steps run the name is already stored, and an error in them does not take it
// back. How far the locale got depends on the step that failed.
TEST_P(LanguageLaterErrorTest, PassesOutAfterTheLanguageWasStored) {
    const TLaterErrorCase& c = GetParam();
    c.Prepare(*Lanx, Db);
    try {
        Lanx->SetLanguage("English");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), c.Message);
    }
    EXPECT_EQ(StoredLanguage(), "English");
    EXPECT_EQ(Lanx->LanguageID(), EnglishId);
    // An error in the locale step comes before the long date format is set and leaves the marker;
    // an error in the walk comes after it, so the English format is in place.
    EXPECT_EQ(std::string(LongDateFormat), c.LongDate);
    EXPECT_EQ(Label->Caption(), "untranslated");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LanguageLaterErrorTest,
    ::testing::Values(
        TLaterErrorCase{"Locale",
                        [](TTestLANX&, const std::string& db) {
                            // The new table keeps the index that the component needs, so opening
                            // succeeds and the lack of the column shows only when the locale is
                            // read.
                            RunSql(db, "DROP TABLE \"LANXE.DB\";"
                                       "CREATE TABLE \"LANXE.DB\" (\"LID\" INTEGER NOT NULL, \"CurrencyString\" "
                                       "VARCHAR(255));"
                                       "CREATE INDEX \"LANXE.DB.LID\" ON \"LANXE.DB\" (\"LID\");");
                        },
                        "Feld 'CurrencyFormat' nicht gefunden", "untouched"},
        TLaterErrorCase{"Walk",
                        [](TTestLANX& lanx, const std::string&) {
                            // Raises for the first object without a translation, which the walk
                            // meets before it has set the label's caption.
                            lanx.SetOnNotTranslate([](TObject*, TObject*, const std::string&, const std::string&,
                                                      int16_t) { throw Exception("handler failed"); });
                        },
                        "handler failed", "dddd, mmmm d, yyyy"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LanguageTest, GetLanguageReturnsTheRememberedName) {
    // Asking for the name neither opens the tables nor falls back on a first language.
    EXPECT_EQ(Lanx->GetLanguage(), "");
    EXPECT_FALSE(Lanx->TablesOpen());
    // Written behind the component's back; Loaded is what reads it.
    TIniFile(IniPath()).WriteString("LANX", "LANXLang", "Esperanto");
    Lanx->SetAutoTranslate(false);
    Lanx->Loaded();
    Lanx->OpenTables();
    // The first language stands in; the name that no row has is kept.
    EXPECT_EQ(Lanx->LanguageID(), DeutschId);
    EXPECT_EQ(Lanx->GetLanguage(), "Esperanto");
}

// ---------------------------------------------------------------------------
// The language list

TEST_F(LanguageTest, TheListIsClearedAndFilledInDisplayNameOrder) {
    // Added out of order and in mixed case. The expected list is sorted without regard to case: by
    // plain character codes "beta" would come after "English".
    Rows().Language("gamma");
    Rows().Language("Alpha");
    Rows().Language("beta");
    TStringList list;
    list.Add("old entry");
    Lanx->GetLanguageList(list);
    EXPECT_EQ(list.Text(), "Alpha\nbeta\nDeutsch\nEnglish\ngamma\n");
    // Opened by the list: the first language is current; the list changes
    // neither it nor the remembered name.
    EXPECT_TRUE(Lanx->TablesOpen());
    // The first language is now Alpha, so it is neither of the two that the fixture added.
    const int32_t first = Lanx->LanguageID();
    EXPECT_NE(first, EnglishId);
    EXPECT_NE(first, DeutschId);
    EXPECT_EQ(Lanx->GetLanguage(), "");
    // The second call clears the list before filling it, so there are 5 entries and not 10, and
    // the current row is put back after the pass through the table.
    Lanx->GetLanguageList(list);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(Lanx->LanguageID(), first);
    // Each entry can be handed to SetLanguage as it is, which is what a selection list needs.
    for (int i = 0; i < list.Count(); ++i) EXPECT_TRUE(Lanx->SetLanguage(list[i])) << list[i];
}

TEST_F(LanguageTest, AnEmptyLanguagesTableGivesAnEmptyList) {
    // The rows go but the table stays, so opening still succeeds and the list is cleared. With no
    // row to stand on, the language id is 0.
    Sql("DELETE FROM \"LANXL.DB\";");
    TStringList list;
    list.Add("old entry");
    Lanx->GetLanguageList(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Lanx->LanguageID(), 0);
}

TEST_F(LanguageTest, WhenTheTablesCannotBeOpenedTheListIsUntouched) {
    // A table that the list does not need itself. The tables are opened together, so one that
    // cannot be opened stops the call before the list is cleared, and none counts as open
    // afterwards.
    Sql("DROP TABLE \"LANXS.DB\";");
    TStringList list;
    list.Add("old entry");
    EXPECT_THROW(Lanx->GetLanguageList(list), EDatabaseError);
    EXPECT_EQ(list.Text(), "old entry\n");
    EXPECT_FALSE(Lanx->TablesOpen());
}

TEST_F(LanguageTest, AMissingDisplayColumnRaisesWithTheListCleared) {
    // The index keeps the name LANXL.DB.LDisplay but is built on LLang, so the table can be opened
    // and sorted. The error therefore comes when the display name is read, after the list was
    // cleared.
    Sql("DROP TABLE \"LANXL.DB\";"
        "CREATE TABLE \"LANXL.DB\" (\"LID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"LLang\" VARCHAR(255), "
        "\"LRegion\" VARCHAR(255));"
        "CREATE INDEX \"LANXL.DB.LDisplay\" ON \"LANXL.DB\" (\"LLang\");"
        "INSERT INTO \"LANXL.DB\" (\"LLang\", \"LRegion\") VALUES ('en', 'US');");
    TStringList list;
    list.Add("old entry");
    try {
        Lanx->GetLanguageList(list);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Feld 'LDisplay' nicht gefunden");
    }
    // Unlike a failed opening, this error costs the caller the old entries.
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
