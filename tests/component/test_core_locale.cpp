// Copying a language's settings row into the run-time library's formatting
// variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SysUtils.h"
#include "test_core.h"

using namespace lanx;
using namespace lanx::test;

namespace {

// Each test calls Located once, since every call adds both language rows again, and then
// ApplyLocale itself. To try several values, a test changes the one settings row with Change and
// applies it anew.
class CoreLocale : public CoreTest {
protected:
    // A component whose tables are open on the language "Čeština" with this
    // settings row (none when `settings` is empty).
    TTestLANX* Located(const std::map<std::string, TVarRec>& settings) {
        // English exists so that there is a wrong language to land on if the remembered name were
        // ignored.
        AddLanguageRow("en", "US", "English");
        const int32_t cs = AddLanguageRow("cs", "CZ", "Čeština");
        if (!settings.empty()) AddSettingsRow(cs, settings);
        WriteIni("[LANX]\nLANXLang=Čeština\n");
        auto* c = NewComponent(&Owner);
        // Loaded has to come first: it fetches the name from the INI file, and OpenTables then
        // locates it. AutoTranslate is left alone, so that applying the locale remains the test's
        // own step.
        c->Loaded();
        c->OpenTables();
        EXPECT_EQ(c->LanguageID(), cs);
        return c;
    }

    // Assigns new values to columns of the current settings row.
    void Change(TTestLANX* c, const std::map<std::string, TVarRec>& values) {
        // The settings table already stands on the located language's row, so no search is needed.
        // The values reach the row only with Post; ApplyLocale must not be called before that.
        TTable& s = *c->SettingsTable();
        s.Edit();
        for (const auto& [column, v] : values) {
            // The kind of the value chooses the setter: integers for the three numeric columns,
            // everything else as text.
            if (v.VType == TVarRec::vtInteger) s.FieldByName(column)->SetAsInteger(static_cast<int32_t>(v.VInteger));
            else s.FieldByName(column)->SetAsString(v.VString);
        }
        s.Post();
    }

    // The eighteen variables in their order, as texts: numbers in decimal,
    // separators as the character (code 0 as a NUL), name lists joined by "|".
    static std::vector<std::string> Variables() {
        // The bar goes before every name but the first, so empty names stay countable: twelve of
        // them give eleven bars.
        auto join = [](const std::vector<std::string>& names) {
            std::string out;
            for (size_t i = 0; i < names.size(); ++i) out += (i ? "|" : "") + names[i];
            return out;
        };
        // The order is that of kSettingsColumnNames, so an index here is also a column's position:
        // 0 is CurrencyString, 11 is TimePMString, 17 is LongDayNames. The test of the missing
        // column splits the list by such an index.
        return {CurrencyString,          std::to_string(CurrencyFormat),   std::to_string(NegCurrFormat),
                CharToUtf8(ThousandSeparator), CharToUtf8(DecimalSeparator), std::to_string(CurrencyDecimals),
                CharToUtf8(DateSeparator), ShortDateFormat,                LongDateFormat,
                CharToUtf8(TimeSeparator), TimeAMString,                   TimePMString,
                ShortTimeFormat,           LongTimeFormat,                 join(Months(false)),
                join(Months(true)),        join(Days(false)),              join(Days(true))};
    }

    // The run-time library's arrays count from 1, the returned vector from 0: March is index 3
    // there and 2 here.
    static std::vector<std::string> Months(bool longNames) {
        std::vector<std::string> out;
        for (int i = 1; i <= 12; ++i) out.push_back(longNames ? LongMonthNames[i].str() : ShortMonthNames[i].str());
        return out;
    }
    // Day 1 is Sunday, as in the Czech lists, which begin with "ne" and "neděle".
    static std::vector<std::string> Days(bool longNames) {
        std::vector<std::string> out;
        for (int i = 1; i <= 7; ++i) out.push_back(longNames ? LongDayNames[i].str() : ShortDayNames[i].str());
        return out;
    }

    // Frees the components the tests create. As a member of the derived fixture it is destroyed
    // before the base fixture's part.
    TComponent Owner{nullptr};
};

using Names = std::vector<std::string>;

// What the variables hold once the Czech row has been applied.
const Names kCzech = {
    "Kč", "3", "8", "\u00A0", ",", "1", ".", "d.m.yyyy", "d. mmmm yyyy", "\u2236", "dop.", "odp.", "H.nn", "H.nn.ss",
    "led|úno|bře|dub|kvě|čvn|čvc|srp|zář|říj|lis|pro",
    "leden|únor|březen|duben|květen|červen|červenec|srpen|září|říjen|listopad|prosinec",
    "ne|po|út|st|čt|pá|so", "neděle|pondělí|úterý|středa|čtvrtek|pátek|sobota"};

}  // namespace

TEST_F(CoreLocale, EveryColumnReachesItsVariable) {
    auto* c = Located(CzechSettings());
    c->ApplyLocale();

    EXPECT_EQ(Variables(), kCzech);

    // Formatting from now on follows the language.
    const TDateTime tuesday = EncodeDate(2024, 3, 5);
    // "dddddd" stands for LongDateFormat, here "d. mmmm yyyy", and so covers the format and the
    // long month names together.
    EXPECT_EQ(FormatDateTime("dddddd", tuesday), "5. březen 2024");
    // 5 March 2024 is a Tuesday, day 3 and month 3: "út", "úterý" and "bře".
    EXPECT_EQ(FormatDateTime("ddd dddd mmm", tuesday), "út úterý bře");
    // CurrencyFormat 3 puts the symbol after the amount with a blank between them; the no-break
    // space and the comma are the row's separators.
    EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 1), "1\u00A0234,5 Kč");
}

TEST_F(CoreLocale, TextsAreCutToTheirVariablesByCharacters) {
    // Each text is longer than its variable, apart from a few short names that must come through
    // whole. Most consist of characters of several bytes, where a cut by bytes would show: nine
    // "€" are 27 bytes, and the seven kept are still 21.
    auto settings = CzechSettings();
    settings["CurrencyString"] = Repeat("€", 9);
    settings["ShortDateFormat"] = Repeat("ä", 20);
    // The variable keeps 31 characters: seven times "dd. " makes 28, and three more end the text
    // at "dd." without its blank.
    settings["LongDateFormat"] = Repeat("dd. ", 10);   // 40 characters
    settings["TimeAMString"] = "vormittag";
    settings["TimePMString"] = Repeat("ü", 8);
    settings["ShortTimeFormat"] = Repeat("ö", 16);
    settings["LongTimeFormat"] = Repeat("ß", 32);
    settings["ShortMonthNames"] = "Ääääääääa|Feb";                            // 9 characters
    // Each name is cut after the list has been split. The five characters too many in the first
    // name are lost there and do not shift the second, which fits exactly.
    settings["LongMonthNames"] = Repeat("Ö", 20) + "|" + Repeat("ü", 15);   // 20 and exactly 15
    settings["ShortDayNames"] = "Sonntags";
    settings["LongDayNames"] = Repeat("ŝ", 16);
    Located(settings)->ApplyLocale();

    EXPECT_EQ(CurrencyString, Repeat("€", 7));
    EXPECT_EQ(ShortDateFormat, Repeat("ä", 15));
    EXPECT_EQ(LongDateFormat, Repeat("dd. ", 7) + "dd.");
    EXPECT_EQ(TimeAMString, "vormitt");
    EXPECT_EQ(TimePMString, Repeat("ü", 7));
    EXPECT_EQ(ShortTimeFormat, Repeat("ö", 15));
    EXPECT_EQ(LongTimeFormat, Repeat("ß", 31));
    EXPECT_EQ(ShortMonthNames[1], "Äääääää");
    EXPECT_EQ(ShortMonthNames[2], "Feb");
    EXPECT_EQ(LongMonthNames[1], Repeat("Ö", 15));
    EXPECT_EQ(LongMonthNames[2], Repeat("ü", 15));
    EXPECT_EQ(ShortDayNames[1], "Sonntag");
    // The list holds a single name, which stands for all seven days; the last one shows both the
    // repetition and the cut to 15.
    EXPECT_EQ(LongDayNames[7], Repeat("ŝ", 15));
}

TEST_F(CoreLocale, IntegersTakeTheirLowEightBits) {
    // Only the remainder modulo 256 survives, without an error: 258 is 256 + 2 and gives 2, 65539
    // is 65536 + 3 and gives 3, and -1 has all bits set and gives 255. The smallest integer is
    // written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    const struct {
        int32_t Stored;
        uint8_t Taken;
    } cases[] = {{0, 0}, {255, 255}, {256, 0}, {258, 2}, {-1, 255}, {-256, 0}, {2147483647, 255},
                 {-2147483647 - 1, 0}, {65539, 3}};
    // Located once, outside the loop; each round rewrites the same row and applies it again.
    auto* c = Located(CzechSettings());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Stored);
        Change(c, {{"CurrencyFormat", k.Stored}, {"NegCurrFormat", k.Stored}, {"CurrencyDecimals", k.Stored}});
        c->ApplyLocale();
        EXPECT_EQ(CurrencyFormat, k.Taken);
        EXPECT_EQ(NegCurrFormat, k.Taken);
        EXPECT_EQ(CurrencyDecimals, k.Taken);
    }
}

TEST_F(CoreLocale, SeparatorsTakeTheFirstCharacter) {
    // A character is a whole code point: "€" and the emoji take three and four bytes in UTF-8 and
    // must arrive undivided. A blank is a separator like any other and is not trimmed away, while
    // an empty text gives code 0.
    const struct {
        std::string Stored;
        char32_t Taken;
    } cases[] = {{".,", U'.'}, {"", 0}, {"·x", U'·'}, {"€", U'€'}, {"\U0001F600!", U'\U0001F600'}, {" ", U' '}};
    auto* c = Located(CzechSettings());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Stored);
        Change(c, {{"ThousandSeparator", k.Stored},
                   {"DecimalSeparator", k.Stored},
                   {"DateSeparator", k.Stored},
                   {"TimeSeparator", k.Stored}});
        c->ApplyLocale();
        EXPECT_EQ(ThousandSeparator, k.Taken);
        EXPECT_EQ(DecimalSeparator, k.Taken);
        EXPECT_EQ(DateSeparator, k.Taken);
        EXPECT_EQ(TimeSeparator, k.Taken);
    }
}

TEST_F(CoreLocale, NameListsAreSplitLikeToken) {
    // Month names of 24 characters: twelve of them are 299 characters, of
    // which a settings text keeps 255: ten names and five characters of the
    // eleventh, which then stands for months 11 and 12.
    std::string longList;
    // Numbers the names with two digits so that each can be recognised after the cut: "01" and 22
    // times "ä" for January. Twelve names of 24 and eleven bars make the 299 characters; ten names
    // with their bars take 250 of the 255 kept, which leaves "11äää".
    for (int i = 1; i <= 12; ++i) longList += (i > 1 ? "|" : "") + std::string(i < 10 ? "0" : "") + std::to_string(i) + Repeat("ä", 22);

    auto settings = CzechSettings();
    settings["ShortMonthNames"] = "Jan|Feb";
    settings["LongMonthNames"] = longList;
    // Two bars in a row enclose an empty name that keeps its place: Monday becomes "", and "Di"
    // stays on day 3.
    settings["ShortDayNames"] = "So||Di|Mi|Do|Fr|Sa";
    settings["LongDayNames"] = "1|2|3|4|5|6|7|8";   // the eighth is ignored
    Located(settings)->ApplyLocale();

    // A list that is too short repeats its last name up to the end, here from March on.
    EXPECT_EQ(Months(false), (Names{"Jan", "Feb", "Feb", "Feb", "Feb", "Feb", "Feb", "Feb", "Feb", "Feb", "Feb", "Feb"}));
    Names longMonths;
    // Each of the ten complete names is cut from 24 to 15 characters: the two digits and 13 times
    // "ä".
    for (int i = 1; i <= 10; ++i) longMonths.push_back(std::string(i < 10 ? "0" : "") + std::to_string(i) + Repeat("ä", 13));
    longMonths.push_back("11äää");
    longMonths.push_back("11äää");
    EXPECT_EQ(Months(true), longMonths);
    EXPECT_EQ(Days(false), (Names{"So", "", "Di", "Mi", "Do", "Fr", "Sa"}));
    EXPECT_EQ(Days(true), (Names{"1", "2", "3", "4", "5", "6", "7"}));
}

// Surplus names are dropped from the end, so December is "12" and not the last entry of the list.
TEST_F(CoreLocale, ThirteenMonthNamesLeaveTheLastOut) {
    auto settings = CzechSettings();
    settings["ShortMonthNames"] = "1|2|3|4|5|6|7|8|9|10|11|12|13";
    Located(settings)->ApplyLocale();
    EXPECT_EQ(Months(false), (Names{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
}

// A missing row is no error and does not leave the earlier values in place: texts and names become
// empty, numbers and separators 0.
TEST_F(CoreLocale, ALanguageWithoutSettingsRowEmptiesEveryVariable) {
    Located({})->ApplyLocale();
    // Built by count, since a string made from the literal "\0" would be empty.
    const std::string nul(1, '\0');
    EXPECT_EQ(Variables(), (Names{"", "0", "0", nul, nul, "0", nul, "", "", nul, "", "", "", "", "|||||||||||",
                                  "|||||||||||", "||||||", "||||||"}));
}

// The separators of code 0 stand for no character: formatting leaves them
// out, so that no text shown (a label, a grid cell, a field's display or
// edit text) holds a NUL byte, at which a C string would end.
TEST_F(CoreLocale, ALanguageWithoutSettingsRowFormatsWithoutNulBytes) {
    // One column for each kind of field whose text depends on the separators; the negative amount
    // adds the sign handling of currencies.
    Sql(R"(CREATE TABLE "NUMBERS.DB" ("f" FLOAT, "c" CURRENCY, "d" DATE, "dt" DATETIME);
           INSERT INTO "NUMBERS.DB" VALUES (1234567.5, -1234.5, '2024-03-05', '2024-03-05 14:07:09');)");
    Located({})->ApplyLocale();
    ASSERT_EQ(ThousandSeparator, 0u);
    ASSERT_EQ(DecimalSeparator, 0u);
    const TDateTime tuesday = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
    // With a point and commas this would read "1,234,567.50"; all three separators drop out and
    // the digits close up.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.5), "123456750");
    EXPECT_EQ(FloatToStrF(1234567.5, ffNumber, 15, 2), "123456750");
    // "/" and ":" in a format stand for DateSeparator and TimeSeparator, so they vanish as well;
    // the blank is literal text and stays.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss", tuesday), "05032024 140709");

    TTable t(nullptr);
    t.SetDatabaseName(Db);
    t.SetTableName("NUMBERS.DB");
    t.Open();
    // The casts rely on the column types declared above, FLOAT and DATE; whoever changes the table
    // has to change them too.
    auto* f = static_cast<TFloatField*>(t.FieldByName("f"));
    auto* d = static_cast<TDateField*>(t.FieldByName("d"));
    EXPECT_EQ(f->DisplayText(), "12345675");
    f->SetDisplayFormat("#,##0.00");
    f->SetEditFormat("0.0");
    EXPECT_EQ(f->DisplayText(), "123456750");
    // Text() follows the edit format: "0.0" turns 1234567.5 into "1234567.5" without its point,
    // one digit fewer than the display text.
    EXPECT_EQ(f->Text(), "12345675");
    d->SetDisplayFormat("dd/mm/yyyy");
    EXPECT_EQ(d->DisplayText(), "05032024");
    // Covers the currency and date-time columns too, which have no expected text of their own
    // above. The search is for the character '\0', as a C string holding it would count as empty
    // and be found everywhere.
    for (int i = 0; i < t.FieldCount(); ++i) {
        for (const std::string& text : {t.Fields(i)->DisplayText(), t.Fields(i)->Text()})
            EXPECT_EQ(text.find('\0'), std::string::npos) << t.Fields(i)->FieldName();
    }
}

TEST_F(CoreLocale, AMissingColumnRaisesAfterTheColumnsBeforeItWereApplied) {
    // A settings table without TimePMString.
    Sql(R"(DROP TABLE "LANXE.DB";
           CREATE TABLE "LANXE.DB" ("LID" INTEGER NOT NULL, "CurrencyString" VARCHAR(255),
             "CurrencyFormat" INTEGER, "NegCurrFormat" INTEGER, "ThousandSeparator" VARCHAR(255),
             "DecimalSeparator" VARCHAR(255), "CurrencyDecimals" INTEGER, "DateSeparator" VARCHAR(255),
             "ShortDateFormat" VARCHAR(255), "LongDateFormat" VARCHAR(255), "TimeSeparator" VARCHAR(255),
             "TimeAMString" VARCHAR(255), "ShortTimeFormat" VARCHAR(255), "LongTimeFormat" VARCHAR(255),
             "ShortMonthNames" VARCHAR(255), "LongMonthNames" VARCHAR(255), "ShortDayNames" VARCHAR(255),
             "LongDayNames" VARCHAR(255));
           CREATE INDEX "LANXE.DB.LID" ON "LANXE.DB" ("LID");)");
    // Done by hand instead of through Located, whose AddSettingsRow would supply a value for every
    // column, one more than this table has.
    AddLanguageRow("en", "US", "English");
    const int32_t cs = AddLanguageRow("cs", "CZ", "Čeština");
    auto czech = CzechSettings();
    std::vector<TVarRec> row{cs};
    // Append works by position, so the missing column has to be left out; a NULL in its place
    // would shift the later values by one.
    for (const auto& column : kSettingsColumnNames)
        if (column != "TimePMString") row.push_back(czech[column]);
    Append("LANXE.DB", row);

    WriteIni("[LANX]\nLANXLang=Čeština\n");
    auto* c = NewComponent(&Owner);
    c->Loaded();
    // Opening succeeds, because a column is looked up only when ApplyLocale comes to it.
    ASSERT_TRUE(c->OpenTables());
    const Names before = Variables();
    // Makes sure that index 11 really is TimePMString and still holds the default; the split below
    // depends on it.
    ASSERT_EQ(before[11], "PM");
    try {
        c->ApplyLocale();
        FAIL() << "no error for the missing column";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Feld 'TimePMString' nicht gefunden");
    }
    // CurrencyString .. TimeAMString are the new language's, TimePMString ..
    // LongDayNames keep their earlier values.
    Names expected(kCzech.begin(), kCzech.begin() + 11);
    // Eleven values from the Czech row, indexes 0 to 10, are followed by seven from the snapshot,
    // 11 to 17. ApplyLocale therefore works column by column and does not take back what it has
    // already set.
    expected.insert(expected.end(), before.begin() + 11, before.end());
    EXPECT_EQ(Variables(), expected);
}
