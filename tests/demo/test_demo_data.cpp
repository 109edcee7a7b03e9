// The demo database: the languages with complete settings and message
// strings, caption rows that fit the demo's forms and fields, one language
// with gaps for debug mode, and the demo table.
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "DemoFixture.h"
#include "SysUtils.h"

using namespace lanx;
using lanx::test::DemoTest;

namespace {

using DemoData = DemoTest;

// Empty parts are kept, so n bars always give n + 1 parts: "a||b" gives a, an empty text and b,
// and an empty text gives one empty part. The checks below rely on this to notice a missing name.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        parts.push_back(text.substr(start, bar - start));
    parts.push_back(text.substr(start));
    return parts;
}

TEST_F(DemoData, LanguagesHaveCompleteSettingsAndMessages) {
    const auto languages = Query("SELECT LDisplay, LLang || '_' || LRegion FROM \"LANXL.DB\" ORDER BY LDisplay");
    std::map<std::string, std::string> codes;
    for (const auto& l : languages) codes[l[0]] = l[1];
    EXPECT_EQ(codes["Deutsch"], "de_DE");
    EXPECT_EQ(codes["English (US)"], "en_US");
    EXPECT_EQ(codes["Français"], "fr_FR");
    EXPECT_GE(codes.size(), 4u);

    for (const auto& l : languages) {
        const std::string& display = l[0];
        SCOPED_TRACE(display);
        // The checks below address these columns by position, from 0 for CurrencyString to 16 for
        // the AM/PM test, so a change to the order here must be followed there.
        const auto rows = Query(
            "SELECT e.CurrencyString, e.CurrencyFormat, e.NegCurrFormat, e.ThousandSeparator, e.DecimalSeparator,"
            " e.CurrencyDecimals, e.DateSeparator, e.ShortDateFormat, e.LongDateFormat, e.TimeSeparator,"
            " e.ShortTimeFormat, e.LongTimeFormat, e.ShortMonthNames, e.LongMonthNames, e.ShortDayNames,"
            " e.LongDayNames, e.TimeAMString IS NOT NULL AND e.TimePMString IS NOT NULL"
            " FROM \"LANXE.DB\" e JOIN \"LANXL.DB\" l ON l.LID = e.LID WHERE l.LDisplay = ?",
            {display});
        ASSERT_EQ(rows.size(), 1u);
        const auto& e = rows[0];
        // Lengths are counted in characters, not bytes: a euro sign takes three bytes in UTF-8 but
        // counts as one.
        EXPECT_TRUE(Utf8Length(e[0]) >= 1 && Utf8Length(e[0]) <= 7) << e[0];
        EXPECT_TRUE(StrToInt(e[1]) >= 0 && StrToInt(e[1]) <= 3);
        EXPECT_TRUE(StrToInt(e[2]) >= 0 && StrToInt(e[2]) <= 15);
        EXPECT_TRUE(StrToInt(e[5]) >= 0 && StrToInt(e[5]) <= 4);
        for (int i : {3, 4, 6, 9}) EXPECT_EQ(Utf8Length(e[i]), 1) << "separator " << i;
        // With the same sign for thousands and decimals, a written number could not be read back
        // unambiguously.
        EXPECT_NE(e[3], e[4]);
        // Each pair is a column and its greatest length, for example column 7, ShortDateFormat,
        // with at most 15 characters.
        for (auto [i, max] : std::vector<std::pair<int, int>>{{7, 15}, {8, 31}, {10, 15}, {11, 31}}) {
            EXPECT_TRUE(!e[i].empty() && Utf8Length(e[i]) <= max) << e[i];
        }
        // Each entry holds column, number of names and greatest length: column 12, the short month
        // names, must have 12 names of at most 7 characters.
        const std::vector<std::tuple<int, size_t, int>> lists{{12, 12, 7}, {13, 12, 15}, {14, 7, 7}, {15, 7, 15}};
        for (auto [i, count, max] : lists) {
            const auto names = Split(e[i]);
            EXPECT_EQ(names.size(), count) << e[i];
            // A set drops duplicates, so a name used twice makes it smaller than the expected
            // count.
            EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), count) << e[i];
            for (const auto& n : names) EXPECT_TRUE(!n.empty() && Utf8Length(n) <= max) << n;
        }
        // SQLite gives 1 when both texts are present. They may be empty, as in languages with a
        // 24-hour clock, but not NULL.
        EXPECT_EQ(e[16], "1");
        for (int id : {1, 2}) EXPECT_FALSE(StoredString(display, id).empty()) << "message " << id;
    }
}

// Every caption row names a component of one of the two forms, or a field
// of the demo table, under its type name; every language but one
// translates everything the user sees of both forms, and that one leaves a
// few components for debug mode to mark.
TEST_F(DemoData, CaptionRowsFitTheFormsAndOneLanguageHasGaps) {
    TForm1& form = Start();
    // The main form owns the second one and frees it, so it is not deleted here.
    TForm2& second = *new TForm2(&form);
    // Being a set, it holds a pair that occurs on both forms, such as TButton STRINGbtn, only
    // once. One caption row then serves both.
    std::set<std::pair<std::string, std::string>> visible;
    for (TForm* f : {static_cast<TForm*>(&form), static_cast<TForm*>(&second)})
        for (const auto& key : Translatable(*f)) visible.insert(key);
    int withGaps = 0;
    for (const auto& l : Query("SELECT LDisplay FROM \"LANXL.DB\"")) {
        SCOPED_TRACE(l[0]);
        // Starts from everything visible and strikes out what the language's rows name; what
        // remains is untranslated.
        auto missing = visible;
        for (const auto& row : CaptionRows(l[0])) {
            // A row that fits neither form would never be shown, for instance after a component
            // was renamed or changed its class.
            EXPECT_TRUE(Target(form, row.Type, row.Name) || Target(second, row.Type, row.Name))
                << row.Type << " " << row.Name << " is on neither form";
            missing.erase({row.Type, row.Name});
        }
        if (missing.empty()) continue;
        ++withGaps;
        EXPECT_EQ(l[0], "Español");
        // The gaps must stay the smaller part, so that the language is still mostly translated.
        EXPECT_LT(missing.size(), visible.size() / 2);
        EXPECT_FALSE(missing.count({"TForm", "Form1"}));   // its caption still shows the suffix
    }
    EXPECT_EQ(withGaps, 1);
}

TEST_F(DemoData, DemoTableHasADateFieldAndFieldsOfOtherClasses) {
    TForm1& form = Start();
    TTable& table = *form.Table1;
    EXPECT_EQ(table.FieldByName("DateField")->ClassName(), "TDateField");
    // Collected from the table that the form opened, so this tests the field classes the program
    // really works with, not only the column declarations.
    std::set<std::string> classes;
    for (int i = 0; i < table.FieldCount(); ++i) classes.insert(table.Fields(i)->ClassName());
    for (const char* c : {"TStringField", "TIntegerField", "TCurrencyField", "TBooleanField"})
        EXPECT_TRUE(classes.count(c)) << c;
    std::set<double> dates;
    std::set<int> years;
    int records = 0;
    for (table.First(); !table.Eof(); table.Next(), ++records) {
        const TDateTime date = table.FieldByName("DateField")->AsDateTime();
        dates.insert(date);
        int y, m, d;
        DecodeDate(date, y, m, d);
        years.insert(y);
    }
    EXPECT_EQ(records, 12);
    // As many different dates as records means that no two records share one, so moving to another
    // record always changes the date.
    EXPECT_EQ(dates.size(), 12u);
    EXPECT_GE(years.size(), 5u);
}

}  // namespace
