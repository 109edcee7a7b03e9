// The component's class and life cycle: construction, Loaded with the
// application INI file, published properties, the version text.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "StdCtrls.h"
#include "test_core.h"

namespace lanx::test {

// TLANX under a class name of its own, so that a form description can create
// one with the internals reachable.
class TProbeLANX : public TTestLANX {
    LANX_CLASS(TProbeLANX)
public:
    explicit TProbeLANX(TComponent* owner) : TTestLANX(owner) {}
};

// FormText sets AutoTranslate, DatabaseName and the rest on this class although the body here is
// empty: they are the properties of the TLANX named beside it, the ones CorePublished lists.
LANX_REGISTER(TProbeLANX, TLANX, b) {}

}  // namespace lanx::test

using namespace lanx;
using namespace lanx::test;

namespace {

// An owner in the given state that adds further flags to every component
// inserted into it, while that component is still being constructed.
class TStateOwner : public TComponent {
public:
    // `own` goes on the owner itself, `added` only on components inserted later. No component can
    // be inserted yet while this body runs, so setting the owner's flags here calls for no care
    // about children.
    TStateOwner(std::initializer_list<TComponentStateFlag> own, std::initializer_list<TComponentStateFlag> added)
        : TComponent(nullptr), FAdded(added) {
        for (auto f : own) SetComponentStateFlag(f, true);
    }

protected:
    // The inherited step runs first, then the flags are set on the inserted component. Since
    // insertion happens inside the base part of the component's constructor, a derived constructor
    // that looks at ComponentState already finds them; setting them after `new` has returned would
    // be too late for that.
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        // Removal comes through here as well, when the component is on its way out; it must not be
        // given flags then.
        if (operation == opInsert)
            for (auto f : FAdded) component->SetComponentStateFlag(f, true);
    }

private:
    // A copy, because an initializer_list does not own its elements: the array behind the
    // constructor's argument may be gone by the time a component is inserted.
    std::vector<TComponentStateFlag> FAdded;
};

// Three languages whose settings differ in CurrencyString, so that this one variable tells whose
// row was applied: "DM", "US$", "Kč", or the default "$" when none was. The German and English
// rows fill no other column. German is first in display-name order and so the language reached
// without a choice; tests that choose one therefore take another.
class CoreLifecycle : public CoreTest {
protected:
    // The base set-up comes first because the rows go into its database. Each language row must
    // precede its settings and texts, which refer to it by the LID that AddLanguageRow returns.
    void SetUp() override {
        CoreTest::SetUp();
        De = AddLanguageRow("de", "DE", "Deutsch");
        En = AddLanguageRow("en", "US", "English");
        Cs = AddLanguageRow("cs", "CZ", "Čeština");
        AddSettingsRow(De, {{"CurrencyString", "DM"}});
        AddSettingsRow(En, {{"CurrencyString", "US$"}});
        AddSettingsRow(Cs, CzechSettings());
        // Text 1 exists in German and English only; a test that reads it has to stand on one of
        // these two.
        Append("LANXS.DB", {De, 1, "Hallo"});
        Append("LANXS.DB", {En, 1, "Hello"});
    }

    // A form holding a label and the component, as the application's form
    // resources hold it.
    static std::string FormText(bool autoTranslate, const std::string& database) {
        // The section and file name must agree with what WriteIni writes, "[LANX]" in "TEST.INI".
        // The two parameters are what the tests vary: a database path that does not exist turns an
        // attempt to open the tables into an error, and so proves that none was made.
        return "TForm Form1 {\n"
               "  TLabel Label1 { Caption: \"Label\" }\n"
               "  TProbeLANX LANX1 {\n"
               "    AutoTranslate: " + std::string(autoTranslate ? "true" : "false") + "\n"
               "    DatabaseName: \"" + database + "\"\n"
               "    TableExtention: \"DB\"\n"
               "    IniName: \"TEST.INI\"\n"
               "    IniSection: \"LANX\"\n"
               "  }\n"
               "}\n";
    }

    // Gives null both when the form has no LANX1 and when it is of another class. ASSERT_NE cannot
    // be used in a function that returns a value, so the failure is only recorded here and the
    // callers assert again before they use the pointer.
    static TProbeLANX* ComponentOf(TForm& form) {
        auto* c = dynamic_cast<TProbeLANX*>(form.FindComponent("LANX1"));
        EXPECT_NE(c, nullptr);
        return c;
    }

    // The LIDs as the database gave them, for comparison with LanguageID(); no test relies on
    // their actual numbers.
    int32_t De = 0, En = 0, Cs = 0;
};

}  // namespace

// Needs neither database nor INI file, hence TEST without the fixture. The owner's state and the
// flags added to the component are separate columns, since it is the component's own state that
// decides: a loading owner in the designer still gives true, while csLoading on the component
// itself gives false.
TEST(CoreConstruction, DesigningOnlyWhenTheStateIsDesigningAlone) {
    const struct {
        const char* What;
        std::initializer_list<TComponentStateFlag> OwnerState, Added;
        bool Designing;
    } cases[] = {
        {"run time", {}, {}, false},
        {"designer", {csDesigning}, {}, true},
        {"designer, owner loading", {csDesigning, csLoading, csReading}, {}, true},   // only csDesigning is passed on
        {"designer and loading", {csDesigning}, {csLoading}, false},
        {"designer and reading", {csDesigning}, {csReading}, false},
        {"designer and updating", {csDesigning}, {csUpdating}, false},
        {"loading alone", {}, {csLoading}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.What);
        TStateOwner owner(k.OwnerState, k.Added);
        // Belongs to `owner`, which frees it at the end of the round; no delete is needed.
        auto* c = new TTestLANX(&owner);
        EXPECT_EQ(c->Designing(), k.Designing);
        EXPECT_EQ(c->OwnerForm(), &owner);
        // -1 means that no language has been located yet.
        EXPECT_EQ(c->LanguageID(), -1);
        // Nothing else is touched.
        EXPECT_FALSE(c->TablesOpen());
        EXPECT_FALSE(c->DebugMode());
        EXPECT_EQ(c->Language(), "");
        EXPECT_EQ(c->ComponentCount(), 0);
        EXPECT_FALSE(c->HoldsIniFile());
    }
    // Without an owner there is no form to report and nothing that could pass csDesigning on, so
    // this counts as run time.
    TTestLANX orphan(nullptr);
    EXPECT_FALSE(orphan.Designing());
    EXPECT_EQ(orphan.OwnerForm(), nullptr);
    EXPECT_EQ(orphan.LanguageID(), -1);
}

TEST_F(CoreLifecycle, AFormReadAtRunTimeReadsTheIniFileOpensAndAppliesTheLocale) {
    // Čeština is neither the first language by display name nor the first one inserted, so
    // reaching Cs below proves that the remembered name was looked up.
    WriteIni("[LANX]\nLANXLang=Čeština\nDebugMode=1\n");
    // The constructor reads the description and finishes loading, Loaded included; the results can
    // be checked as soon as it returns.
    TForm form(nullptr, FormText(true, Db));
    auto* c = ComponentOf(form);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->Designing());
    EXPECT_FALSE(c->ComponentState().Contains(csLoading));   // the inherited step ran
    EXPECT_EQ(c->OwnerForm(), &form);
    EXPECT_EQ(c->Language(), "Čeština");
    EXPECT_TRUE(c->DebugMode());
    EXPECT_FALSE(c->HoldsIniFile());
    EXPECT_TRUE(c->TablesOpen());
    EXPECT_EQ(c->LanguageID(), Cs);
    EXPECT_EQ(CurrencyString, "Kč");
    // The name arrays count from 1: index 3 is the third name of the Czech list.
    EXPECT_EQ(LongMonthNames[3], "březen");
}

// An application INI file written by hand or by a common tool: blanks
// around the "=" and quotes around a value are no part of it.
TEST_F(CoreLifecycle, BlanksAroundTheEqualsSignAndQuotesAreNoPartOfTheValues) {
    // The second text combines Windows line ends, tabs, blanks after the closing quote and single
    // quotes around a number. Had any of them stayed in the value, the language would not be found
    // or DebugMode would not read as an integer.
    for (const char* ini : {"[LANX]\nLANXLang = Čeština\nDebugMode = 1\n",
                            "[LANX]\r\nLANXLang\t=\t\"Čeština\"  \r\nDebugMode = '1'\r\n"}) {
        SCOPED_TRACE(ini);
        // The formatting variables are global and outlive the form. Without this reset, "Kč" left
        // by the first round would satisfy the last check of the second.
        LoadDefaultFormatSettings();
        WriteIni(ini);
        TForm form(nullptr, FormText(true, Db));
        auto* c = ComponentOf(form);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Language(), "Čeština");
        EXPECT_TRUE(c->DebugMode());
        EXPECT_EQ(c->LanguageID(), Cs);   // not the first language in display-name order
        EXPECT_EQ(CurrencyString, "Kč");
    }
}

// Switching AutoTranslate off separates the two halves of Loaded: the INI values still arrive,
// while opening, locating and the locale step are left out.
TEST_F(CoreLifecycle, WithoutAutoTranslateLoadedReadsTheIniFileButOpensNothing) {
    WriteIni("[LANX]\nLANXLang=Čeština\nDebugMode=1\n");
    // The tables could not even be opened: nothing tries.
    TForm form(nullptr, FormText(false, Dir.File("missing.db")));
    auto* c = ComponentOf(form);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Language(), "Čeština");
    EXPECT_TRUE(c->DebugMode());
    EXPECT_FALSE(c->TablesOpen());
    // The component owns its tables, so a count of zero shows that not even unopened table objects
    // were created.
    EXPECT_EQ(c->ComponentCount(), 0);
    EXPECT_EQ(c->LanguageID(), -1);
    EXPECT_EQ(CurrencyString, "$");
}

// csDesigning travels from the designer to the form and from there to the component. The INI file
// and AutoTranslate are set up as for a run that would apply Czech, so only the design state can
// account for the untouched defaults.
TEST_F(CoreLifecycle, AFormReadInTheDesignerReadsNothingAndOpensNothing) {
    WriteIni("[LANX]\nLANXLang=Čeština\nDebugMode=1\n");
    TComponent designer(nullptr);
    designer.SetComponentStateFlag(csDesigning, true);
    TForm form(&designer, FormText(true, Dir.File("missing.db")));
    auto* c = ComponentOf(form);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Designing());
    EXPECT_FALSE(c->ComponentState().Contains(csLoading));
    // The properties of the description did arrive; what was skipped is the work Loaded does at
    // run time.
    EXPECT_TRUE(c->AutoTranslate());
    EXPECT_EQ(c->Language(), "");
    EXPECT_FALSE(c->DebugMode());
    EXPECT_FALSE(c->TablesOpen());
    EXPECT_EQ(c->ComponentCount(), 0);
    EXPECT_EQ(CurrencyString, "$");
}

TEST_F(CoreLifecycle, NoRememberedLanguageGivesTheFirstInDisplayNameOrder) {
    const struct {
        const char* What;
        const char* Ini;   // nullptr: no file; "/": a directory in its place
    } cases[] = {
        {"no file", nullptr},
        {"a directory in the file's place", "/"},
        {"no section", "[Other]\nLANXLang=English\n"},
        {"no key", "[LANX]\nDebugMode=0\n"},
        {"empty value", "[LANX]\nLANXLang=\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.What);
        // Clears what the previous round left, be it a file or a directory, and does not mind if
        // there is nothing.
        std::filesystem::remove_all(IniPath());
        // The null check has to come first, as a std::string must not be built from a null
        // pointer. "/" is only a marker and never used as a path.
        if (k.Ini && std::string(k.Ini) == "/") std::filesystem::create_directory(IniPath());
        else if (k.Ini) WriteIni(k.Ini);
        TForm form(nullptr, FormText(true, Db));
        auto* c = ComponentOf(form);
        ASSERT_NE(c, nullptr);
        // Falling back to the first language does not count as a choice: the remembered name stays
        // empty although LanguageID and the locale are German.
        EXPECT_EQ(c->GetLanguage(), "");
        EXPECT_FALSE(c->DebugMode());
        EXPECT_TRUE(c->TablesOpen());
        EXPECT_EQ(c->LanguageID(), De);
        EXPECT_EQ(CurrencyString, "DM");
    }
}

// Decimal numbers with a sign and hexadecimal ones with 0x or 0X count as integers: "0x10" is 16
// and switches on, "0x0" is 0 and does not. A "$" prefix, a signed hexadecimal number, words, an
// empty value and a missing key all leave the mode off.
TEST_F(CoreLifecycle, DebugModeIsAnyIntegerOtherThanZero) {
    const struct {
        const char* Line;   // in the section; "" for no key
        bool On;
    } cases[] = {
        {"DebugMode=1", true},   {"DebugMode=-1", true},  {"DebugMode=0x10", true}, {"DebugMode=0X10", true},
        {"DebugMode=2", true},   {"DebugMode=0", false},  {"DebugMode=", false},    {"", false},
        {"DebugMode=yes", false}, {"DebugMode=true", false}, {"DebugMode=0x0", false},
        {"DebugMode=$10", false}, {"DebugMode=$1", false},  {"DebugMode=-0x10", false},
    };
    // One file serves all cases, each in a section of its own. Case 2, for example, becomes
    // "[Case2]", "LANXLang=Sprache 2", "DebugMode=0x10"; the case with an empty line simply has no
    // DebugMode key.
    std::string ini;
    for (size_t i = 0; i < std::size(cases); ++i)
        ini += "[Case" + std::to_string(i) + "]\nLANXLang=Sprache " + std::to_string(i) + "\n" + cases[i].Line + "\n";
    WriteIni(ini);

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Line);
        TComponent owner(nullptr);
        auto* c = NewComponent(&owner);
        // Must precede Loaded, which reads from the section named at that moment.
        c->SetIniSection("Case" + std::to_string(i));
        c->SetDebugMode(!cases[i].On);   // Loaded decides, whatever was there
        c->Loaded();
        EXPECT_EQ(c->DebugMode(), cases[i].On);
        EXPECT_EQ(c->Language(), "Sprache " + std::to_string(i));   // the section of IniSection
    }
}

// Loaded is part of reading a description, so `new` alone never leads to it. Setting AutoTranslate
// afterwards has no effect by itself, and the INI file stays unread even when GetString later
// opens the tables.
TEST_F(CoreLifecycle, AComponentCreatedByCodeGetsNoLoaded) {
    WriteIni("[LANX]\nLANXLang=English\nDebugMode=1\n");
    TForm form(nullptr);
    auto* c = NewComponent(&form);
    c->SetAutoTranslate(true);
    EXPECT_EQ(c->Language(), "");
    EXPECT_FALSE(c->DebugMode());
    EXPECT_FALSE(c->TablesOpen());
    // The first operation that needs the tables opens them on the first
    // language in display-name order.
    EXPECT_EQ(c->GetString(1), "Hallo");
    EXPECT_EQ(c->LanguageID(), De);
    EXPECT_EQ(c->GetLanguage(), "");
    EXPECT_EQ(CurrencyString, "$");   // no locale step without a language choice
}

// Three sources are made to disagree so that each result shows where it came from: the INI file
// says English, the early opening located German, and the languages table is then moved to Czech.
// Loaded takes over the name but, finding the tables open, does not search for it.
TEST_F(CoreLifecycle, LoadedAfterAnEarlyOpeningLocatesNothing) {
    WriteIni("[LANX]\nLANXLang=English\n");
    TComponent owner(nullptr);
    auto* c = NewComponent(&owner);
    c->SetAutoTranslate(true);
    // Happens before Loaded has read the INI file, so no name is known and the first language is
    // located.
    ASSERT_TRUE(c->OpenTables());          // an operation before the form finished loading
    ASSERT_EQ(c->LanguageID(), De);
    ASSERT_TRUE(c->LangTable()->FindKey({"Čeština"}));   // the languages table moved on
    c->Loaded();
    EXPECT_EQ(c->Language(), "English");
    EXPECT_EQ(c->LanguageID(), De);
    EXPECT_EQ(CurrencyString, "Kč");       // the settings of the row the table stands on
}

TEST_F(CoreLifecycle, AnOpeningErrorInLoadedPassesOutAndNothingIsApplied) {
    WriteIni("[LANX]\nLANXLang=Čeština\n");
    Sql(R"(DROP TABLE "LANXS.DB")");
    // The error leaves the form's constructor, so the form has to be built inside the try. An
    // error rewrapped by the form reader would arrive as EReadError and fail in the first handler;
    // the original EDatabaseError has to come through and name the table.
    try {
        TForm form(nullptr, FormText(true, Db));
        FAIL() << "the form was read";
    } catch (const EReadError& e) {
        FAIL() << "wrapped: " << e.Message();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("LANXS.DB"), std::string::npos) << e.Message();
    }
    // The Czech settings row was there to be applied; the failed opening stops Loaded before the
    // locale step.
    EXPECT_EQ(CurrencyString, "$");
}

TEST_F(CoreLifecycle, AComponentWithoutOwnerAppliesTheLocaleAndHasNothingToWalk) {
    WriteIni("[LANX]\nLANXLang=Čeština\n");
    // With no owner to free the component, the pointer has to.
    std::unique_ptr<TTestLANX> c(NewComponent(nullptr));
    c->SetAutoTranslate(true);
    c->Loaded();
    EXPECT_TRUE(c->TablesOpen());
    EXPECT_EQ(c->LanguageID(), Cs);
    EXPECT_EQ(CurrencyString, "Kč");
}

// No INI file exists at first, so the first form starts on German. All that the second form can
// learn from it is what SetLanguage stored.
TEST_F(CoreLifecycle, ALanguageStoredThroughOneFormIsFoundByTheNextForm) {
    TForm first(nullptr, FormText(true, Db));
    auto* a = ComponentOf(first);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->LanguageID(), De);
    ASSERT_TRUE(a->SetLanguage("English"));

    TForm second(nullptr, FormText(true, Db));
    auto* b = ComponentOf(second);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Language(), "English");
    EXPECT_EQ(b->LanguageID(), En);
    EXPECT_EQ(CurrencyString, "US$");
    // Each instance has its own tables.
    EXPECT_NE(a->LangTable(), b->LangTable());
    EXPECT_EQ(b->LangTable()->Owner(), b);

    // The first form's instance keeps its own state.
    ASSERT_TRUE(b->SetLanguage("Čeština"));
    // Storing Čeština through `b` changes what the next form will read, not what `a` already
    // holds: it stays on English, the language set through it.
    EXPECT_EQ(a->LanguageID(), En);
    EXPECT_EQ(a->GetLanguage(), "English");
}

// Works on the class description alone, without an instance. Names and kinds are compared position
// by position, so a property inserted or moved must be changed in both lists at the same place.
TEST(CorePublished, PropertiesInTheirOrderAfterNameAndTag) {
    std::vector<std::string> names;
    std::vector<TPropKind> kinds;
    for (const TPropInfo* p : TLANX::StaticClass().Properties()) {
        names.push_back(p->Name);
        kinds.push_back(p->Kind);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "OnNotSupported", "OnNotTranslate", "OnTranslate",
                                               "AutoTranslate", "DatabaseName", "DataSetTranslate", "TableType",
                                               "TableExtention", "IniName", "IniSection"}));
    using K = TPropKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::String, K::Integer, K::Event, K::Event, K::Event, K::Boolean, K::String,
                                     K::Boolean, K::Enum, K::String, K::String, K::String}));
    const TClass& cls = TLANX::StaticClass();
    EXPECT_EQ(cls.FindProperty("OnNotSupported")->EventType, typeid(TLANXNotSupportedEvent));
    EXPECT_EQ(cls.FindProperty("OnNotTranslate")->EventType, typeid(TLANXNotTranslateEvent));
    EXPECT_EQ(cls.FindProperty("OnTranslate")->EventType, typeid(TLANXTranslateEvent));
    // The texts a description may give for TableType, in the order of the enumeration; the next
    // test reads "ttDBase" this way.
    EXPECT_EQ(cls.FindProperty("TableType")->Names,
              (std::vector<std::string>{"ttDefault", "ttParadox", "ttDBase", "ttASCII"}));
    // Compared by address: looking the class up by name must lead to the same object, not to an
    // equal one.
    EXPECT_EQ(GetClass("TLANX"), &cls);
    EXPECT_TRUE(cls.CanCreate());
}

// The limits are 79 characters for DatabaseName, 3 for TableExtention, 12 for IniName and 255 for
// IniSection. They count characters, not bytes: "д" takes two bytes in UTF-8, so the 79 that
// remain are 158 bytes. IniName has 18 characters and loses its last six, the ".INI" among them.
TEST_F(CoreLifecycle, PropertiesReadFromADescriptionAreCutToTheirMaxima) {
    const std::string database = Repeat("д", 100);
    TForm form(nullptr, "TForm Form1 {\n"
                        "  TLANX LANX1 {\n"
                        "    Tag: 7\n"
                        "    DatabaseName: \"" + database + "\"\n"
                        "    DataSetTranslate: true\n"
                        "    TableType: ttDBase\n"
                        "    TableExtention: \"äöüß\"\n"
                        "    IniName: \"ÄÖÜäöüßÄÖÜäöüß.INI\"\n"
                        "    IniSection: \"" + Repeat("§", 300) + "\"\n"
                        "  }\n"
                        "}\n");
    auto* c = dynamic_cast<TLANX*>(form.FindComponent("LANX1"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Tag(), 7);
    // Not mentioned in the description, so the default holds. It also keeps Loaded from opening a
    // database under the made-up name.
    EXPECT_FALSE(c->AutoTranslate());
    EXPECT_EQ(c->DatabaseName(), Repeat("д", 79));
    EXPECT_TRUE(c->DataSetTranslate());
    EXPECT_EQ(c->TableType(), ttDBase);
    EXPECT_EQ(c->TableExtention(), "äöü");
    EXPECT_EQ(c->IniName(), "ÄÖÜäöüßÄÖÜäö");
    EXPECT_EQ(c->IniSection(), Repeat("§", 255));
}

TEST_F(CoreLifecycle, VersionTextNeedsNoTables) {
    TComponent owner(nullptr);
    auto* closed = NewComponent(&owner);
    EXPECT_EQ(closed->GetVersion(), "1.1A00");
    EXPECT_FALSE(closed->TablesOpen());

    auto* broken = NewComponent(&owner);
    broken->SetDatabaseName(Dir.File("missing.db"));
    // A failed opening must not spoil the version text either, so it is provoked before asking
    // again.
    EXPECT_THROW(broken->OpenTables(), EDatabaseError);
    EXPECT_EQ(broken->GetVersion(), "1.1A00");
}
