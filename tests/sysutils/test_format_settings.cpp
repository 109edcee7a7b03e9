/*
 * Checks the global formatting variables for currency, dates, times and names, together with the
 * string and list types that hold them and the localeinfo functions that turn locale data into
 * their values. The variables are shared state, so a test that judges a load first overwrites them
 * with Scramble or resets them to the defaults, then loads, then compares single values or a whole
 * Snapshot. ScopedLcAll steers which locale LoadLocaleFormatSettings reads, and reloads the
 * variables when it goes out of scope. The strftime and layout tests instead compare plain return
 * values for given arguments.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <langinfo.h>
#include <locale.h>

#include "LocaleSettings.h"
#include "SysUtils.h"

using namespace lanx;

namespace {

// Read by an ordinary static initialiser of this program, before main.
const std::string gSeenAtStartup =
    CurrencyString.str() + "|" + ShortDateFormat.str() + "|" + LongMonthNames[1].str() + "|" + LongDayNames[7].str();

// Joins the scalar variables and both kinds of month and day names into one text, so that two
// loads can be compared with a single EXPECT_EQ. A variable left out here would go unchecked in
// CLocaleGivesTheDefaults. The bar keeps neighbours apart: currency formats 1 and 12 do not read
// like 11 and 2.
std::string Snapshot() {
    std::string s = CurrencyString.str() + "|" + std::to_string(CurrencyFormat) + "|" +
                    std::to_string(NegCurrFormat) + "|" + CharToUtf8(ThousandSeparator) + "|" +
                    CharToUtf8(DecimalSeparator) + "|" + std::to_string(CurrencyDecimals) + "|" +
                    CharToUtf8(DateSeparator) + "|" + ShortDateFormat.str() + "|" + LongDateFormat.str() + "|" +
                    CharToUtf8(TimeSeparator) + "|" + TimeAMString.str() + "|" + TimePMString.str() + "|" +
                    ShortTimeFormat.str() + "|" + LongTimeFormat.str();
    for (int i = 1; i <= 12; ++i) s += "|" + ShortMonthNames[i].str() + "|" + LongMonthNames[i].str();
    for (int i = 1; i <= 7; ++i) s += "|" + ShortDayNames[i].str() + "|" + LongDayNames[i].str();
    return s;
}

// Overwrites every variable, so that a later load must set each one.
void Scramble() {
    CurrencyString = "x";
    CurrencyFormat = NegCurrFormat = CurrencyDecimals = 99;
    ThousandSeparator = DecimalSeparator = DateSeparator = TimeSeparator = U'#';
    ShortDateFormat = LongDateFormat = ShortTimeFormat = LongTimeFormat = TimeAMString = TimePMString = "x";
    for (int i = 1; i <= 12; ++i) ShortMonthNames[i] = LongMonthNames[i] = "x";
    for (int i = 1; i <= 7; ++i) ShortDayNames[i] = LongDayNames[i] = "x";
}

// Sets LC_ALL for one test and puts the previous value back.
class ScopedLcAll {
public:
    // Copies the old value into a string, because the pointer from getenv may no longer hold after
    // the setenv that follows. Nothing is loaded here; the test calls LoadLocaleFormatSettings
    // itself.
    explicit ScopedLcAll(const char* value) {
        if (const char* old = std::getenv("LC_ALL")) FOld = old;
        Set(value);
    }
    // The environment has to be restored before the reload, since the load reads it. In the other
    // order the variables would keep the test's locale for the tests that run later.
    ~ScopedLcAll() {
        if (FOld) setenv("LC_ALL", FOld->c_str(), 1);
        else unsetenv("LC_ALL");
        LoadLocaleFormatSettings();
    }
    // Changes the environment only. The value saved by the constructor stays, so a test may call
    // this repeatedly and still get back what was there before it.
    void Set(const char* value) { EXPECT_EQ(setenv("LC_ALL", value, 1), 0); }

private:
    // Empty means that LC_ALL was not set at all, which is restored with unsetenv and differs from
    // being set to an empty text.
    std::optional<std::string> FOld;
};

}  // namespace

TEST(ShortString, CutsToItsLengthInCharacters) {
    TShortString<7> s("Währungen");  // 9 characters, 10 bytes
    EXPECT_EQ(s, "Währung");
    EXPECT_EQ(Utf8Length(s.str()), 7);
    // The literal is split because a hex escape takes in all hex digits after it, and b to f are
    // such digits. The result keeps 7 characters in 10 bytes: a, the four-byte character and
    // bcdef.
    s = "a\xF0\x9F\x98\x80" "bcdefgh";  // a four-byte character stays whole
    EXPECT_EQ(s, "a\xF0\x9F\x98\x80" "bcdef");
    s = std::string("kurz");
    EXPECT_EQ(s.str(), "kurz");
    // The text must convert implicitly to a string reference and to a view, without a call to
    // str().
    const std::string& ref = s;
    const std::string_view view = s;
    EXPECT_EQ(ref, "kurz");
    EXPECT_EQ(view, "kurz");
    EXPECT_EQ(TShortString<0>("abc"), "");
    EXPECT_TRUE(TShortString<15>("kurz") == s);  // texts of other maxima compare by content
    // The maximum of 3 has already cut the right side to "kur", so the contents differ.
    EXPECT_FALSE(s == TShortString<3>("kurz"));
    static_assert(TShortString<15>::MaxLength == 15);
}

TEST(NameList, NumbersFromOneAndRejectsOtherIndexes) {
    // The first argument is the number of names, the second the longest name in characters;
    // LongMonthNames below has 12 and 15.
    TNameList<7, 7> days;
    days[1] = "Sonntag";
    days[7] = "Samstagabend";  // cut to 7
    EXPECT_EQ(days[1], "Sonntag");
    EXPECT_EQ(days[7], "Samstag");
    EXPECT_EQ(days[2], "");
    // The values just below and just above the range, and a negative one. Each has to raise on a
    // write.
    for (int bad : {0, 8, -1}) {
        try {
            days[bad] = "x";
            FAIL() << "no error for index " << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "Listenindex außerhalb des zulässigen Bereichs");
        }
    }
    // A const reference, so that reading through the const list is checked for its range too; 12
    // is the last valid index.
    const TNameList<12, 15>& months = LongMonthNames;
    EXPECT_THROW(months[13], EListError);
    EXPECT_NO_THROW(months[12]);
}

TEST(FormatSettings, EnglishDefaults) {
    Scramble();
    LoadDefaultFormatSettings();
    EXPECT_EQ(CurrencyString, "$");
    EXPECT_EQ(CurrencyFormat, 0);
    EXPECT_EQ(NegCurrFormat, 0);
    EXPECT_EQ(ThousandSeparator, U',');
    EXPECT_EQ(DecimalSeparator, U'.');
    EXPECT_EQ(CurrencyDecimals, 2);
    EXPECT_EQ(DateSeparator, U'/');
    EXPECT_EQ(ShortDateFormat, "m/d/yy");
    EXPECT_EQ(LongDateFormat, "dddd, mmmm d, yyyy");
    EXPECT_EQ(TimeSeparator, U':');
    EXPECT_EQ(TimeAMString, "AM");
    EXPECT_EQ(TimePMString, "PM");
    EXPECT_EQ(ShortTimeFormat, "h:nn AMPM");
    EXPECT_EQ(LongTimeFormat, "h:nn:ss AMPM");
    const char* longMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
    const char* shortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The name lists count from 1 and the arrays from 0, hence i - 1.
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(LongMonthNames[i], longMonths[i - 1]);
        EXPECT_EQ(ShortMonthNames[i], shortMonths[i - 1]);
    }
    // The week starts on Sunday, so index 1 is Sunday and 7 is Saturday.
    const char* longDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const char* shortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(LongDayNames[i], longDays[i - 1]);
        EXPECT_EQ(ShortDayNames[i], shortDays[i - 1]);
    }
}

TEST(FormatSettings, CLocaleGivesTheDefaults) {
    LoadDefaultFormatSettings();
    // Taken from the default loader rather than written out again; EnglishDefaults pins the values
    // themselves.
    const std::string defaults = Snapshot();
    ScopedLcAll lcAll("C");
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        lcAll.Set(name);
        Scramble();
        LoadLocaleFormatSettings();
        EXPECT_EQ(Snapshot(), defaults) << name;
    }
    // A locale that does not exist has nothing either.
    lcAll.Set("xx_NOWHERE.UTF-8");
    // The last pass of the loop left the defaults in place, so without this a load that did
    // nothing would pass.
    Scramble();
    LoadLocaleFormatSettings();
    EXPECT_EQ(Snapshot(), defaults);
}

TEST(FormatSettings, FilledBeforeOrdinaryStaticInitialisers) {
    // Earlier tests may have left other values behind, so the variables are loaded again before
    // the comparison with the text recorded before main.
    LoadLocaleFormatSettings();  // the same environment as at start-up
    EXPECT_EQ(gSeenAtStartup, CurrencyString.str() + "|" + ShortDateFormat.str() + "|" + LongMonthNames[1].str() +
                                  "|" + LongDayNames[7].str());
    // Two empty values would also compare equal above, so these checks show that the start-up
    // values were really filled in.
    EXPECT_FALSE(CurrencyString.str().empty());
    EXPECT_FALSE(ShortDateFormat.str().empty());
}

// Uses a German locale where the machine has one.
TEST(FormatSettings, ReadsAnInstalledLocale) {
    const char* name = "de_DE.UTF-8";
    // Opens the locale beside the process's own one and gives a null handle if it is missing. The
    // test skips before it changes LC_ALL or any variable.
    locale_t loc = newlocale(LC_ALL_MASK, name, locale_t{});
    if (loc == locale_t{}) GTEST_SKIP() << name << " is not installed";
    const ScopedLcAll lcAll(name);
    Scramble();
    LoadLocaleFormatSettings();
    // A null second argument only asks for the current locale and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");  // the process's own locale is untouched

    for (int i = 1; i <= 12; ++i) {
        // The expected names come from the C library, trimmed and cut to the list's maximum,
        // because their exact text can vary between systems. MON_1 to MON_12 are consecutive, so i
        // - 1 steps from January to December.
        EXPECT_EQ(LongMonthNames[i], CutChars(Trim(nl_langinfo_l(MON_1 + i - 1, loc)), 15));
        EXPECT_EQ(ShortMonthNames[i], CutChars(Trim(nl_langinfo_l(ABMON_1 + i - 1, loc)), 7));
    }
    EXPECT_EQ(LongMonthNames[3], "März");
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(LongDayNames[i], CutChars(Trim(nl_langinfo_l(DAY_1 + i - 1, loc)), 15));
    EXPECT_EQ(LongDayNames[2], "Montag");
    EXPECT_EQ(DecimalSeparator, FirstChar(nl_langinfo_l(RADIXCHAR, loc)));
    EXPECT_EQ(ThousandSeparator, FirstChar(nl_langinfo_l(THOUSEP, loc)));
    EXPECT_EQ(CurrencyString, nl_langinfo_l(CURRENCY_SYMBOL, loc));
    EXPECT_EQ(DateSeparator, U'.');
    EXPECT_EQ(TimeSeparator, U':');
    // Released only after the last nl_langinfo_l call, because the texts it returns belong to the
    // locale.
    freelocale(loc);

    // Day, month, minute and second have one digit each, which shows where zeros are padded:
    // "05.03.2024" in the short date, but "5. März" in the long one.
    const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
    EXPECT_EQ(DateToStr(t), "05.03.2024");
    EXPECT_EQ(TimeToStr(t), "14:07:09");
    EXPECT_EQ(FormatDateTime("t", t), "14:07");
    EXPECT_EQ(FormatDateTime("dddddd", t), "Dienstag, 5. März 2024");
    // Combines several loaded values: a dot between thousands, a decimal comma, two decimals, and
    // the layout "-1 $" that CurrencyPositions lists as 8.
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, CurrencyDecimals), "-1.234,50 €");
    EXPECT_EQ(StrToDate("05.03.2024"), EncodeDate(2024, 3, 5));
}

// One row: the strftime pattern with its options, then the three expected results. A separator of
// 0 means none was found; order is the first of day, month and year in the pattern, or 0 for a
// time.
struct StrftimeCase {
    const char* fmt;
    char separatorSpecifier;
    bool dropSeconds;
    const char* expected;
    char32_t separator;
    char order;
};

// GoogleTest finds this by argument lookup and prints the pattern in failure messages instead of
// the bytes of the struct.
void PrintTo(const StrftimeCase& c, std::ostream* os) { *os << '"' << c.fmt << '"'; }

class StrftimeConversion : public ::testing::TestWithParam<StrftimeCase> {};

TEST_P(StrftimeConversion, GivesFormatSeparatorAndOrder) {
    const StrftimeCase& c = GetParam();
    // The second argument is the pattern that %r stands for, which is why the %r rows give
    // "hh:nn:ss AMPM".
    const localeinfo::ConvertedFormat r = localeinfo::ConvertStrftime(c.fmt, "%I:%M:%S %p", c.separatorSpecifier, c.dropSeconds);
    EXPECT_EQ(r.Format, c.expected) << c.fmt;
    EXPECT_EQ(r.Separator, c.separator) << c.fmt;
    EXPECT_EQ(r.Order, c.order) << c.fmt;
}

// The separator is replaced by its specifier: "%d.%m.%Y" gives "dd/mm/yyyy" and a dot. Other
// separators stay as text, as 月 does after 年. Words such as "de" are quoted so that their d is not
// taken for a day. "%e%d" gets an empty pair of quotes, because d and dd side by side would read
// as ddd. Dropping the seconds also drops the text that belongs to them: "%Hh%Mm%Ss" ends after
// the quoted m.
INSTANTIATE_TEST_SUITE_P(
    Formats, StrftimeConversion,
    ::testing::Values(StrftimeCase{"%m/%d/%y", '/', false, "mm/dd/yy", U'/', 'M'},
                      StrftimeCase{"%D", '/', false, "mm/dd/yy", U'/', 'M'},
                      StrftimeCase{"%d.%m.%Y", '/', false, "dd/mm/yyyy", U'.', 'D'},
                      StrftimeCase{"%-d.%-m.%Y", '/', false, "d/m/yyyy", U'.', 'D'},
                      StrftimeCase{"%F", '/', false, "yyyy/mm/dd", U'-', 'Y'},
                      StrftimeCase{"%Y. %m. %d.", '/', false, "yyyy/ mm/ dd.", U'.', 'Y'},
                      StrftimeCase{"%Y年%m月%d日", '/', false, "yyyy/mm月dd日", U'年', 'Y'},
                      StrftimeCase{"%d de %B de %Y", '/', false, "dd \"de\" mmmm \"de\" yyyy", 0, 'D'},
                      StrftimeCase{"%a %e %b %Y", '/', false, "ddd d mmm yyyy", 0, 'D'},
                      StrftimeCase{"%e%d %y%%", '/', false, "d\"\"dd yy%", 0, 'D'},
                      StrftimeCase{"%H:%M:%S", ':', false, "hh:nn:ss", U':', 0},
                      StrftimeCase{"%T", ':', true, "hh:nn", U':', 0},
                      StrftimeCase{"%r", ':', false, "hh:nn:ss AMPM", U':', 0},
                      StrftimeCase{"%r", ':', true, "hh:nn AMPM", U':', 0},
                      StrftimeCase{"%H.%M.%S", ':', false, "hh:nn:ss", U'.', 0},
                      StrftimeCase{"%l:%M:%S %p %Z", ':', false, "h:nn:ss AMPM", U':', 0},
                      StrftimeCase{"%Hh%Mm%Ss", ':', true, "hh\"h\"nn\"m\"", 0, 0},
                      StrftimeCase{"%H:%M \"%S\"", ':', false, "hh:nn '\"'ss'\"'", U':', 0}),
    [](const ::testing::TestParamInfo<StrftimeCase>& info) { return "Case" + std::to_string(info.index); });

TEST(LocaleLayouts, CurrencyPositions) {
    using namespace localeinfo;
    // The arguments say whether the symbol comes first and whether a space parts it from the
    // number.
    EXPECT_EQ(PositiveCurrencyLayout(true, false), 0);   // $1
    EXPECT_EQ(PositiveCurrencyLayout(false, false), 1);  // 1$
    EXPECT_EQ(PositiveCurrencyLayout(true, true), 2);    // $ 1
    EXPECT_EQ(PositiveCurrencyLayout(false, true), 3);   // 1 $
    // The third argument is the sign position as in the C library's lconv: 0 parentheses, 1 before
    // everything, 2 after everything, 3 right before the symbol, 4 right after it.
    EXPECT_EQ(NegativeCurrencyLayout(true, 0, 0), 0);    // ($1)
    EXPECT_EQ(NegativeCurrencyLayout(true, 0, 1), 1);    // -$1
    EXPECT_EQ(NegativeCurrencyLayout(true, 0, 4), 2);    // $-1
    EXPECT_EQ(NegativeCurrencyLayout(true, 0, 2), 3);    // $1-
    EXPECT_EQ(NegativeCurrencyLayout(false, 0, 3), 6);   // 1-$
    EXPECT_EQ(NegativeCurrencyLayout(false, 1, 1), 8);   // -1 $
    EXPECT_EQ(NegativeCurrencyLayout(true, 1, 1), 9);    // -$ 1
    EXPECT_EQ(NegativeCurrencyLayout(true, 1, 0), 14);   // ($ 1)
    EXPECT_EQ(NegativeCurrencyLayout(false, 1, 0), 15);  // (1 $)
    EXPECT_EQ(NegativeCurrencyLayout(true, 7, 9), 1);    // unknown values: the plain leading sign
}

TEST(LocaleLayouts, LongDateFollowsTheShortDateOrder) {
    using localeinfo::LongDateFormatFor;
    // Takes the order letter and separator in the form ConvertStrftime returns them. With the day
    // first, a dot as separator also puts a dot after the day number.
    EXPECT_EQ(LongDateFormatFor('M', U'/'), "dddd, mmmm d, yyyy");
    EXPECT_EQ(LongDateFormatFor('D', U'.'), "dddd, d. mmmm yyyy");
    EXPECT_EQ(LongDateFormatFor('D', U'/'), "dddd, d mmmm yyyy");
    EXPECT_EQ(LongDateFormatFor('Y', U'-'), "dddd, yyyy mmmm d");
}

TEST(LocaleApply, StoresOnlyWhatTheLocaleHas) {
    // Known values first, so that what the empty fields of f leave alone can be recognised
    // afterwards.
    LoadDefaultFormatSettings();
    localeinfo::LocaleFormats f;
    f.CurrencyString = "Euro-Zeichen";  // cut to 7
    f.DecimalSeparator = U',';
    f.LongMonthNames[1] = "Februar";  // counted from 0: month 2
    localeinfo::ApplyLocale(f);
    EXPECT_EQ(CurrencyString, "Euro-Ze");
    EXPECT_EQ(DecimalSeparator, U',');
    // Month 3 keeps its default, which shows that empty names are passed over and that the index
    // moves by exactly one.
    EXPECT_EQ(LongMonthNames[3], "March");
    EXPECT_EQ(LongMonthNames[2], "Februar");
    EXPECT_EQ(ThousandSeparator, U',');
    EXPECT_EQ(ShortDateFormat, "m/d/yy");
}
