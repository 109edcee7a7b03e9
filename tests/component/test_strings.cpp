// Message strings: lookup by number in the current language and the
// backslash escapes.
#include "LanxFixture.h"

#include <ostream>
#include <string>

#include "SysUtils.h"

using namespace lanx;
using namespace lanx::test;

namespace {

class StringsTest : public LanxTest {
protected:
    void SetUp() override {
        LanxTest::SetUp();
        Deutsch = Rows().Language("Deutsch");
        English = Rows().Language("English");
        // Made after the languages exist and without an owner, so the unique_ptr frees it. No
        // language is set: the first GetString opens the tables on Deutsch, and the escape tests
        // rely on that.
        Lanx.reset(NewComponent(nullptr));
    }
    int32_t Deutsch = 0, English = 0;
    std::unique_ptr<TTestLANX> Lanx;
};

struct TEscapeCase {
    const char* Name;
    std::string Stored;
    std::string Expected;
};
void PrintTo(const TEscapeCase& c, std::ostream* os) { *os << c.Name; }

class StringsEscapeTest : public StringsTest, public ::testing::WithParamInterface<TEscapeCase> {};

TEST_P(StringsEscapeTest, ExpandsTheEscapes) {
    const TEscapeCase& c = GetParam();
    Rows().String(Deutsch, 5, c.Stored);
    EXPECT_EQ(Lanx->GetString(5), c.Expected);
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A backslash is dropped and the character after it kept, except that lower-case n and t become
// carriage return and tab. Three backslashes and an n are read in pairs: the first pair leaves one
// backslash, the second a carriage return. A backslash at the end has nothing to escape and
// vanishes. The limit counts characters, not bytes: 255 times é is 510 bytes and stays whole, 300
// times x is cut to 255.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringsEscapeTest,
    ::testing::Values(TEscapeCase{"LineBreak", "Line 1\\nLine 2", "Line 1\rLine 2"},
                      TEscapeCase{"Tab", "a\\tb", "a\tb"},
                      TEscapeCase{"UpperCaseLetters", "\\N\\T", "NT"},
                      TEscapeCase{"PathWithOneBackslash", "C:\\TEMP", "C:TEMP"},
                      TEscapeCase{"PathWithTwoBackslashes", "C:\\\\TEMP", "C:\\TEMP"},
                      TEscapeCase{"EscapedBackslashBeforeN", "\\\\n", "\\n"},
                      TEscapeCase{"EscapedBackslashThenLineBreak", "\\\\\\n", "\\\r"},
                      TEscapeCase{"TwoLineBreaks", "\\n\\n", "\r\r"},
                      TEscapeCase{"FinalBackslash", "abc\\", "abc"},
                      TEscapeCase{"LoneBackslash", "\\", ""},
                      TEscapeCase{"Empty", "", ""},
                      TEscapeCase{"QuoteAndPercent", "\\\"100\\%", "\"100%"},
                      TEscapeCase{"Utf8AfterBackslash", "\\\xC3\xA9t\\\xE2\x82\xAC", "\xC3\xA9t\xE2\x82\xAC"},
                      TEscapeCase{"Longest", Repeat("\xC3\xA9", 255), Repeat("\xC3\xA9", 255)},
                      TEscapeCase{"LongerThanAShortString", Repeat("x", 300), Repeat("x", 255)}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StringsTest, TheCurrentLanguagesTextOrNothing) {
    Rows().String(English, 1, "only English");
    Rows().String(Deutsch, 2, "Deutsch zwei");
    Rows().String(English, 2, "English two");
    // Written as a difference because 2147483648 does not fit a 32-bit int, so its negation would
    // have a wider type.
    Rows().String(Deutsch, -2147483647 - 1, "lowest");
    Rows().String(Deutsch, 2147483647, "highest");
    // Opened by the first call: the first language in display-name order.
    EXPECT_EQ(Lanx->GetString(1), "");
    EXPECT_TRUE(Lanx->TablesOpen());
    EXPECT_EQ(Lanx->GetString(2), "Deutsch zwei");
    EXPECT_EQ(Lanx->GetString(3), "");
    EXPECT_EQ(Lanx->GetString(-2147483647 - 1), "lowest");
    EXPECT_EQ(Lanx->GetString(2147483647), "highest");
    ASSERT_TRUE(Lanx->SetLanguage("English"));
    EXPECT_EQ(Lanx->GetString(1), "only English");
    EXPECT_EQ(Lanx->GetString(2), "English two");
    EXPECT_EQ(Lanx->LookupString(Deutsch, 2), "Deutsch zwei");
    // The sum of two non-zero ids equals neither of them, so it stands for a language without
    // rows; the result is empty, not an error.
    EXPECT_EQ(Lanx->LookupString(English + Deutsch, 2), "");
}

TEST_F(StringsTest, TheStoredTextIsNotChangedByALookup) {
    Rows().String(Deutsch, 1, "a\\tb");
    EXPECT_EQ(Lanx->GetString(1), "a\tb");
    EXPECT_EQ(Lanx->GetString(1), "a\tb");
    // Reads the raw record: the expansion has to work on a copy, so the backslash and the t are
    // still there.
    ASSERT_TRUE(Lanx->StringTable()->FindKey({Deutsch, 1}));
    EXPECT_EQ(Lanx->StringTable()->FieldByName("SText")->AsString(), "a\\tb");
}

TEST_F(StringsTest, ErrorsOfTheTablesPassOut) {
    // The new table keeps the key but names its text column differently, so the row can be found
    // and the error comes from reading SText.
    Sql("DROP TABLE \"LANXS.DB\";"
        "CREATE TABLE \"LANXS.DB\" (\"LID\" INTEGER NOT NULL, \"SID\" INTEGER NOT NULL, \"Text\" VARCHAR(255), "
        "PRIMARY KEY (\"LID\", \"SID\"));");
    Rows().Append('S', {Deutsch, 1, "x"});
    try {
        Lanx->GetString(1);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Feld 'SText' nicht gefunden");
    }
    // A second component, since the first one already has its tables open; here the failure comes
    // from opening them.
    std::unique_ptr<TTestLANX> nowhere(NewComponent(nullptr));
    nowhere->SetDatabaseName(Dir.File("missing.db"));
    EXPECT_THROW(nowhere->GetString(1), EDatabaseError);
}

}  // namespace
