// Adding languages, types, names, message strings and captions: result
// codes, what each call writes, and what it leaves alone.
#include <algorithm>
#include <climits>
#include <functional>

#include "ExchangeTestSupport.h"

using namespace lanx;
using namespace lanx::test;

namespace {

// Takes the rows by value, so the caller's list keeps its order. The tests append a replaced row
// at the end of the expected rows, while the table may return it in its old place; sorting both
// sides compares contents alone, and duplicates still count.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// English and Deutsch, the type TButton (code 2), the names OKbtn and
// Cancelbtn, the English caption of OKbtn and English message string 1.
class MaintenanceTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        // The order matters. Raw SQL further down takes English as "LID" 1 and Deutsch as "LID" 2,
        // and one trigger takes OKbtn as "NID" 1, so a row added ahead of these would shift the
        // numbers under those tests.
        ASSERT_EQ(Lanx->AddLanguage("en", "US", "English"), 0);
        ASSERT_EQ(Lanx->AddLanguage("de", "DE", "Deutsch"), 0);
        ASSERT_EQ(Lanx->AddType("TButton", 2), 0);
        ASSERT_EQ(Lanx->AddName("OKbtn"), 0);
        ASSERT_EQ(Lanx->AddName("Cancelbtn"), 0);
        // Comes after the type and the name, because AddCaption refuses with -5 or -6 while one of
        // them is missing. Cancelbtn gets no caption, which leaves a known type and name free for
        // a first insert.
        ASSERT_EQ(Lanx->AddCaption("English", "TButton", "OKbtn", "OK", "Old hint", false), 0);
        ASSERT_EQ(Lanx->AddString(1, "English", "Old text", false), 0);
    }
};

// Display, Type and Name together pick the row. Expected also drives the check of the table: 0
// means the row must be there afterwards, any other code that the table must be as before.
struct CaptionCase {
    const char* Display;
    const char* Type;
    const char* Name;
    bool Overwrite;
    const char* Caption;
    const char* Hint;
    int16_t Expected;
};

void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.Display << " / " << c.Type << " / " << c.Name << (c.Overwrite ? " overwrite" : "") << " -> "
        << c.Expected;
}

class AddCaptionCodes : public MaintenanceTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(AddCaptionCodes, FirstFailingSearchDecidesAndRefusalsWriteNothing) {
    const CaptionCase& c = GetParam();
    const std::vector<std::string> before = Captions();
    EXPECT_EQ(Lanx->AddCaption(c.Display, c.Type, c.Name, c.Caption, c.Hint, c.Overwrite), c.Expected);

    std::vector<std::string> expected = before;
    if (c.Expected == 0) {
        // The key ends in a bar so that it matches whole names: "English|TButton|OKbtn|" does not
        // catch a name that merely begins with OKbtn. An overwrite erases the row with "OK|Old
        // hint" and appends one with "New|New hint"; for Cancelbtn nothing matches, and the append
        // alone describes the insert.
        const std::string key = std::string(c.Display) + "|" + c.Type + "|" + c.Name + "|";
        std::erase_if(expected, [&](const std::string& row) { return row.starts_with(key); });
        expected.push_back(key + c.Caption + "|" + c.Hint);
    }
    EXPECT_EQ(Sorted(Captions()), Sorted(expected));
}

// The codes follow the order of the searches: -4 language, -5 type, -6 name, then -8 for a row
// that exists when Overwrite is false. The cases for -4 to -6 pass true, so they also show that
// overwriting does not create a missing language, type or name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddCaptionCodes,
    ::testing::Values(
        // Nothing of it exists: the language is searched first.
        CaptionCase{"Nope", "TNope", "Nobtn", true, "x", "y", -4},
        // A missing language decides even where type, name and row exist.
        CaptionCase{"Nope", "TButton", "OKbtn", true, "x", "y", -4},
        CaptionCase{"English", "TNope", "Nobtn", true, "x", "y", -5},
        CaptionCase{"English", "TNope", "OKbtn", true, "x", "y", -5},
        CaptionCase{"English", "TButton", "Nobtn", true, "x", "y", -6},
        CaptionCase{"English", "TButton", "OKbtn", false, "x", "y", -8},
        // Overwriting replaces caption and hint together, with empty texts too.
        CaptionCase{"English", "TButton", "OKbtn", true, "New", "New hint", 0},
        CaptionCase{"English", "TButton", "OKbtn", true, "New", "", 0},
        CaptionCase{"English", "TButton", "OKbtn", true, "", "New hint", 0},
        CaptionCase{"English", "TButton", "OKbtn", true, "", "", 0},
        CaptionCase{"English", "TButton", "Cancelbtn", false, "Cancel", "", 0},
        // The same type and name for another language is a row of its own.
        CaptionCase{"Deutsch", "TButton", "OKbtn", false, "Gut", "Eingaben annehmen", 0}));

struct StringCase {
    const char* Display;
    int32_t Number;
    bool Overwrite;
    const char* Text;
    int16_t Expected;
};

void PrintTo(const StringCase& c, std::ostream* os) {
    *os << c.Display << " / " << c.Number << (c.Overwrite ? " overwrite" : "") << " -> " << c.Expected;
}

class AddStringCodes : public MaintenanceTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(AddStringCodes, RefusalsWriteNothing) {
    const StringCase& c = GetParam();
    const std::vector<std::string> before = Strings();
    EXPECT_EQ(Lanx->AddString(c.Number, c.Display, c.Text, c.Overwrite), c.Expected);

    std::vector<std::string> expected = before;
    if (c.Expected == 0) {
        // The closing bar matters for numbers too: "English|1|" leaves a row of number 12 alone,
        // which a bare "English|1" would erase from the expected rows.
        const std::string key = std::string(c.Display) + "|" + std::to_string(c.Number) + "|";
        std::erase_if(expected, [&](const std::string& row) { return row.starts_with(key); });
        expected.push_back(key + c.Text);
    }
    EXPECT_EQ(Sorted(Strings()), Sorted(expected));
}

// Language and number form the key together. English 1 exists and gives -7 without Overwrite,
// while English 2 and Deutsch 1 are free and go in without it. An empty text is stored as a row,
// not taken as a removal.
INSTANTIATE_TEST_SUITE_P(Cases, AddStringCodes,
                         ::testing::Values(StringCase{"Nope", 1, true, "x", -4},
                                           StringCase{"English", 1, false, "New text", -7},
                                           StringCase{"English", 1, true, "New text", 0},
                                           StringCase{"English", 1, true, "", 0},
                                           StringCase{"English", 2, false, "Two", 0},
                                           StringCase{"Deutsch", 1, false, "Eins", 0}));

TEST_F(MaintenanceTest, EveryThirtyTwoBitMessageNumber) {
    ASSERT_TRUE(Lanx->SetLanguage("Deutsch"));
    // The fixture has number 1 in English alone, so each of these is free in Deutsch. The ends of
    // the range, -1 and 0 must all work as plain numbers; none may double as a marker for "no
    // message".
    for (const int32_t number : {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX}) {
        const std::string text = "Nummer " + std::to_string(number);
        EXPECT_EQ(Lanx->AddString(number, "Deutsch", text, false), 0) << number;
        // Uses a text of its own: had the refused add been written, the next line would read
        // "again".
        EXPECT_EQ(Lanx->AddString(number, "Deutsch", "again", false), -7) << number;
        EXPECT_EQ(Lanx->GetString(number), text) << number;
    }
    // Number 1 of the other language was not touched.
    EXPECT_EQ(Rows(R"(SELECT "SText" FROM "LANXS.DB" WHERE "LID" = 1)"), std::vector<std::string>{"Old text"});
}

TEST_F(MaintenanceTest, ExistingRowsKeepTheirValues) {
    // The refused calls carry values that differ from the stored rows, xx/YY against en/US and 9
    // against 2, so a silent update would show in the queries below.
    EXPECT_EQ(Lanx->AddLanguage("xx", "YY", "English"), -1);
    // The display name is looked up without regard to case.
    EXPECT_EQ(Lanx->AddLanguage("xx", "YY", "ENGLISH"), -1);
    EXPECT_EQ(Lanx->AddType("TButton", 9), -2);
    EXPECT_EQ(Lanx->AddName("OKbtn"), -3);
    EXPECT_EQ(Rows(R"(SELECT "LLang", "LRegion", "LDisplay" FROM "LANXL.DB" ORDER BY "LID")"),
              (std::vector<std::string>{"en|US|English", "de|DE|Deutsch"}));
    EXPECT_EQ(Rows(R"(SELECT "TName", "TType" FROM "LANXT.DB")"), std::vector<std::string>{"TButton|2"});
    EXPECT_EQ(Rows(R"(SELECT "NName" FROM "LANXN.DB" ORDER BY "NID")"),
              (std::vector<std::string>{"OKbtn", "Cancelbtn"}));
}

TEST_F(MaintenanceTest, NewRowsTakeTheGivenValues) {
    // Only the display name makes a language: the same codes again are fine.
    EXPECT_EQ(Lanx->AddLanguage("en", "US", "English (US)"), 0);
    EXPECT_EQ(Lanx->AddType("TMinusOne", -1), 0);
    EXPECT_EQ(Lanx->AddType("TLowest", INT16_MIN), 0);
    EXPECT_EQ(Lanx->AddType("THighest", INT16_MAX), 0);
    EXPECT_EQ(Rows(R"(SELECT "LID", "LLang", "LRegion", "LDisplay" FROM "LANXL.DB" ORDER BY "LID")"),
              (std::vector<std::string>{"1|en|US|English", "2|de|DE|Deutsch", "3|en|US|English (US)"}));
    EXPECT_EQ(Rows(R"(SELECT "TName", "TType" FROM "LANXT.DB" ORDER BY "TID")"),
              (std::vector<std::string>{"TButton|2", "TMinusOne|-1", "TLowest|-32768", "THighest|32767"}));
    // A new language has its row alone: no settings, strings or captions.
    EXPECT_EQ(Rows(R"(SELECT COUNT(*) FROM "LANXE.DB")"), std::vector<std::string>{"0"});
    EXPECT_EQ(Rows(R"(SELECT COUNT(*) FROM "LANXS.DB" WHERE "LID" = 3)"), std::vector<std::string>{"0"});
}

TEST_F(MaintenanceTest, CurrentLanguageAndRememberedNameStay) {
    ASSERT_EQ(Lanx->AddType("TLabel", 5), 0);
    ASSERT_EQ(Lanx->AddName("Label1"), 0);
    ASSERT_EQ(Lanx->AddCaption("Deutsch", "TLabel", "Label1", "Hallo", "", false), 0);
    ASSERT_EQ(Lanx->AddString(1, "Deutsch", "Eins", false), 0);
    // The lower-case spelling finds the language all the same, and GetLanguage later returns it as
    // given here, not as the stored "Deutsch".
    ASSERT_TRUE(Lanx->SetLanguage("deutsch"));
    const int32_t id = Lanx->LanguageID();

    EXPECT_EQ(Lanx->AddLanguage("fr", "FR", "Francais"), 0);
    // The calls in this group aim at another language or fail. If one of them moved the current
    // language to English, string 1 would come back as "One" and the label would get "Hello".
    EXPECT_EQ(Lanx->AddString(1, "English", "One", true), 0);
    EXPECT_EQ(Lanx->AddCaption("English", "TLabel", "Label1", "Hello", "", false), 0);
    EXPECT_EQ(Lanx->AddCaption("Nope", "TLabel", "Label1", "x", "", false), -4);

    EXPECT_EQ(Lanx->LanguageID(), id);
    EXPECT_EQ(Lanx->GetLanguage(), "deutsch");
    EXPECT_EQ(Lanx->GetString(1), "Eins");
    Label->SetCaption("untranslated");
    Lanx->TranslateComponent(Form.get());
    EXPECT_EQ(Label->Caption(), "Hallo");
}

// What makes a write fail, and the call that runs into it.
struct FailingWrite {
    // Also becomes the test's name, so it must be unique among the cases; the generator below
    // replaces spaces and nothing else.
    const char* Name;
    const char* Sql;        // makes the write fail
    const char* Undo;       // takes that back
    const char* Table;      // where nothing may appear
    std::function<int16_t(TLANX&)> Call;
};

void PrintTo(const FailingWrite& w, std::ostream* os) { *os << w.Name; }

class FailingPost : public MaintenanceTest, public ::testing::WithParamInterface<FailingWrite> {};

TEST_P(FailingPost, RaisesOutAndLeavesNothingPending) {
    const FailingWrite& w = GetParam();
    Sql(w.Sql);
    // The table names contain a dot and need the quotes, or SQL would read LANXL.DB as table DB in
    // schema LANXL. Ordering by rowid makes the dumps comparable row by row.
    const std::string dump = std::string("SELECT * FROM \"") + w.Table + "\" ORDER BY rowid";
    const std::vector<std::string> before = Rows(dump);

    EXPECT_THROW(w.Call(*Lanx), EDatabaseError);
    EXPECT_EQ(Rows(dump), before);

    // Later operations search every table; none of them may run into, or
    // write, the refused change: not while its cause stays, nor after.
    auto later = [&] {
        ASSERT_TRUE(Lanx->SetLanguage("English"));
        EXPECT_EQ(Lanx->GetString(1), "Old text");
        TStringList list;
        Lanx->GetLanguageList(list);
        EXPECT_EQ(list.Count(), 2);
        // This call and the three after it name rows that exist, so each searches its table and is
        // refused before it writes anything of its own.
        EXPECT_EQ(Lanx->AddType("TButton", 2), -2);
        EXPECT_EQ(Lanx->AddName("OKbtn"), -3);
        EXPECT_EQ(Lanx->AddString(1, "English", "x", false), -7);
        EXPECT_EQ(Lanx->AddCaption("English", "TButton", "OKbtn", "x", "", false), -8);
    };
    // While the cause is in place, a leftover change would raise again. Once it is gone, the same
    // change could go through without an error, so the second round is followed by one more
    // comparison of the table.
    later();
    Sql(w.Undo);
    later();
    EXPECT_EQ(Rows(dump), before);
}

// Each call passes the component's own searches and fails in the database. "English again" is a
// new display name, but en/US collides in the index; TOther is a new type, but code 2 is
// TButton's. The string case refuses UPDATE, as number 1 already exists. The caption trigger fires
// for OKbtn in Deutsch alone ("NID" 1, "LID" 2), a row the fixture does not have.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingPost,
    ::testing::Values(
        FailingWrite{"language", R"(CREATE UNIQUE INDEX "Codes" ON "LANXL.DB" ("LLang", "LRegion"))",
                     R"(DROP INDEX "Codes")", "LANXL.DB",
                     [](TLANX& c) { return c.AddLanguage("en", "US", "English again"); }},
        FailingWrite{"type", R"(CREATE UNIQUE INDEX "Codes" ON "LANXT.DB" ("TType"))", R"(DROP INDEX "Codes")",
                     "LANXT.DB", [](TLANX& c) { return c.AddType("TOther", 2); }},
        FailingWrite{"name",
                     R"(CREATE TRIGGER "Refuse" BEFORE INSERT ON "LANXN.DB" BEGIN SELECT RAISE(ABORT, 'refused'); END)",
                     R"(DROP TRIGGER "Refuse")", "LANXN.DB", [](TLANX& c) { return c.AddName("Third"); }},
        FailingWrite{"string overwrite",
                     R"(CREATE TRIGGER "Refuse" BEFORE UPDATE ON "LANXS.DB" BEGIN SELECT RAISE(ABORT, 'refused'); END)",
                     R"(DROP TRIGGER "Refuse")", "LANXS.DB",
                     [](TLANX& c) { return c.AddString(1, "English", "New text", true); }},
        FailingWrite{"caption",
                     R"(CREATE TRIGGER "Refuse" BEFORE INSERT ON "LANXC.DB" WHEN NEW."NID" = 1 AND NEW."LID" = 2
                        BEGIN SELECT RAISE(ABORT, 'refused'); END)",
                     R"(DROP TRIGGER "Refuse")", "LANXC.DB",
                     [](TLANX& c) { return c.AddCaption("Deutsch", "TButton", "OKbtn", "Gut", "", false); }}),
    [](const ::testing::TestParamInfo<FailingWrite>& info) {
        // GoogleTest does not accept spaces in parameter names, so "string overwrite" becomes
        // "string_overwrite".
        std::string name = info.param.Name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
