/*
 * Checks how the process-wide formatting variables are filled: from the built-in English defaults,
 * from the locale named by the environment, and already before main. Environment and variables are
 * shared by all tests, so ScopedEnv guards each change and reloads the variables when it goes. For
 * the German cases GermanLocaleDir supplies a locale directory, which is used both in this process
 * and by a separate start-up program whose printed values StartupSettings collects. The last tests
 * call the localeinfo helpers directly, which translate strftime formats and currency positions
 * into the library's own notation.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <langinfo.h>
#include <locale.h>

#include "LocaleSettings.h"
#include "SysUtils.h"

using namespace lanx;

// glibc's newlocale builds a list of the directories of LOCPATH on every
// call and never frees it; the locale tests set LOCPATH.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\nleak:__argz_create_sep\n"; }

namespace {

// Read by an ordinary static initialiser of this program, before main.
const std::string gSeenAtStartup =
    CurrencyString.str() + "|" + ShortDateFormat.str() + "|" + LongMonthNames[1].str() + "|" + LongDayNames[7].str();

// Joins the fourteen variables and all 38 names into one text, so that two loads can be compared
// at once. A new variable has to be added here and in Scramble, or a load that forgets it would go
// unnoticed.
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
    // The fillers differ from every value a load is expected to give, so a skipped variable shows
    // up as x, # or 99.
    CurrencyString = "x";
    CurrencyFormat = NegCurrFormat = CurrencyDecimals = 99;
    ThousandSeparator = DecimalSeparator = DateSeparator = TimeSeparator = U'#';
    ShortDateFormat = LongDateFormat = ShortTimeFormat = LongTimeFormat = TimeAMString = TimePMString = "x";
    for (int i = 1; i <= 12; ++i) ShortMonthNames[i] = LongMonthNames[i] = "x";
    for (int i = 1; i <= 7; ++i) ShortDayNames[i] = LongDayNames[i] = "x";
}

// Sets an environment variable for one test and puts the previous value
// back; the formatting variables are then loaded again from the environment
// as it was.
class ScopedEnv {
public:
    // Only the environment changes here; the formatting variables stay as they are until the test
    // calls LoadLocaleFormatSettings.
    ScopedEnv(const char* name, const std::string& value) : FName(name) {
        // The old value is copied because the pointer from getenv may no longer hold it after
        // setenv.
        if (const char* old = std::getenv(name)) FOld = old;
        Set(value);
    }
    // Guards end in reverse order. With LOCPATH and LC_ALL both guarded, the first reload still
    // sees the test's LOCPATH, and the second one runs in the original environment.
    ~ScopedEnv() {
        // A variable that was not set is removed again and not left empty, since the two are
        // different states for a reader of the environment.
        if (FOld) setenv(FName, FOld->c_str(), 1);
        else unsetenv(FName);
        LoadLocaleFormatSettings();
    }
    // A copy would restore the variable a second time, perhaps in the middle of another test.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    // May be called repeatedly: FOld keeps the value from before the guard, not the one from the
    // previous Set.
    void Set(const std::string& value) { EXPECT_EQ(setenv(FName, value.c_str(), 1), 0); }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* FName;
    // Empty when the variable was not set at all.
    std::optional<std::string> FOld;
};

// Serves as the directory name below LOCPATH and as the value of LC_ALL; the C library finds the
// built locale because both agree.
const char* const kGerman = "de_DE.UTF-8";

// A directory for LOCPATH that holds the German locale, built with
// localedef from the C library's locale sources (Debian package "locales")
// the first time a test needs it; empty, with the test failed, when it
// cannot be built. The tests of one build share it.
std::string GermanLocaleDir() {
    // An empty LANX_TEST_TMP counts as unset, and the system's temporary directory is used.
    const char* base = std::getenv("LANX_TEST_TMP");
    const std::filesystem::path dir =
        std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().string()) / "locales";
    const std::filesystem::path target = dir / kGerman;
    // The target appears only through the rename below, so one file inside it is enough to show
    // that the whole locale is there.
    if (std::filesystem::exists(target / "LC_TIME")) return dir.string();
    std::filesystem::create_directories(dir);
    // The work directory lies beside the target because a rename works only within one file
    // system. mkdtemp replaces the six X in place, which is why it gets the string's own buffer.
    std::string work = (dir / "build-XXXXXX").string();
    if (mkdtemp(work.data()) == nullptr) {
        ADD_FAILURE() << "no directory to build the locale in under " << dir;
        return {};
    }
    const std::string log = work + "/localedef.log";
    // An output name with a slash makes localedef write to that directory and not to the system's
    // locale archive. Redirecting 2>&1 after the file sends error messages to the log as well.
    const std::string command = "localedef -i de_DE -f UTF-8 '" + work + "/" + kGerman + "' > '" + log + "' 2>&1";
    // The status is only reported, not judged: localedef can return nonzero for mere warnings
    // although it wrote the locale. Whether LC_TIME exists decides.
    const int status = std::system(command.c_str());
    // Takes the error of a rename that lost against another build. It is not examined, because the
    // check of the target below accepts the other build's result too.
    std::error_code ec;
    // Built aside and renamed into place, so that a test running at the same
    // time never sees half a locale; of two builds the first one stays.
    if (std::filesystem::exists(std::filesystem::path(work) / kGerman / "LC_TIME"))
        std::filesystem::rename(std::filesystem::path(work) / kGerman, target, ec);
    // The log lies inside the work directory, so it must be read before that is removed.
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(work, ec);
    if (!std::filesystem::exists(target / "LC_TIME")) {
        ADD_FAILURE() << "localedef could not build " << kGerman << " (status " << status
                      << "; the Debian package locales holds its sources): " << output;
        return {};
    }
    return dir.string();
}

// The lines "Name=value" that the start-up program prints, run with the
// given environment settings before its own name.
std::map<std::string, std::string> StartupSettings(const std::string& environment) {
    // The settings go to the shell unquoted, so that several assignments separated by blanks reach
    // env as separate words. A value that may contain blanks needs its own quotes, as the caller
    // gives LOCPATH.
    const std::string command = "env " + environment + " '" + LANX_STARTUP_SETTINGS + "'";
    std::map<std::string, std::string> values;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return values;
    }
    std::string text;
    char buffer[4096];
    // Reads until fread returns 0, so output longer than the buffer arrives in pieces and is
    // joined.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    // pclose waits for the program and returns its status; a crash or a failed start fails the
    // test here, though the lines already read are still returned.
    EXPECT_EQ(pclose(out), 0) << command;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first equals sign, so a value may contain more of them; lines without one
        // are skipped.
        const size_t eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// Works for month and day lists alike, taking the length from the list type. Indexes start at 1,
// and the separator goes before each name but the first: Sun|Mon|Tue.
template <class List>
std::string Joined(const List& names) {
    std::string s;
    for (int i = 1; i <= List::Size; ++i) s += (i > 1 ? "|" : "") + names[i].str();
    return s;
}

// These four use the form that Joined produces and the start-up program prints, so both can be
// compared with them directly.
const char* const kShortMonths = "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec";
const char* const kLongMonths =
    "January|February|March|April|May|June|July|August|September|October|November|December";
const char* const kShortDays = "Sun|Mon|Tue|Wed|Thu|Fri|Sat";
const char* const kLongDays = "Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday";

}  // namespace

TEST(ShortString, CutsToItsLengthInCharacters) {
    TShortString<7> s("Währungen");  // 9 characters, 10 bytes
    EXPECT_EQ(s, "Währung");
    EXPECT_EQ(Utf8Length(s.str()), 7);
    // Of the nine characters the first seven stay: a, the emoji and b to f, ten bytes in all. The
    // literal is split so that the b is not read as part of the hex escape.
    s = "a\xF0\x9F\x98\x80" "bcdefgh";  // a four-byte character stays whole
    EXPECT_EQ(s, "a\xF0\x9F\x98\x80" "bcdef");
    s = std::string("kurz");
    EXPECT_EQ(s.str(), "kurz");
    const std::string& ref = s;
    const std::string_view view = s;
    EXPECT_EQ(ref, "kurz");
    EXPECT_EQ(view, "kurz");
    EXPECT_EQ(TShortString<0>("abc"), "");
    EXPECT_TRUE(TShortString<15>("kurz") == s);  // texts of other maxima compare by content
    // The right side was already cut to "kur" when it was built, so the contents differ.
    EXPECT_FALSE(s == TShortString<3>("kurz"));
    static_assert(TShortString<15>::MaxLength == 15);
}

TEST(NameList, NumbersFromOneAndRejectsOtherIndexes) {
    // The first argument is the number of names, the second the longest name in characters.
    TNameList<7, 7> days;
    days[1] = "Sonntag";
    days[7] = "Samstagabend";  // cut to 7
    EXPECT_EQ(days[1], "Sonntag");
    EXPECT_EQ(days[7], "Samstag");
    EXPECT_EQ(days[2], "");
    // The neighbours of the valid range 1 to 7, and a negative index. The assignment must throw
    // before anything is stored.
    for (int bad : {0, 8, -1}) {
        try {
            days[bad] = "x";
            FAIL() << "no error for index " << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "Listenindex außerhalb des zulässigen Bereichs");
        }
    }
    // Through a const reference the reading form of the index operator is checked for the same
    // limits.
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
    // Minutes are written nn because m already means the month in these formats.
    EXPECT_EQ(ShortTimeFormat, "h:nn AMPM");
    EXPECT_EQ(LongTimeFormat, "h:nn:ss AMPM");
    const char* longMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
    const char* shortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 1; i <= 12; ++i) {
        // The lists count from 1, the plain arrays from 0.
        EXPECT_EQ(LongMonthNames[i], longMonths[i - 1]);
        EXPECT_EQ(ShortMonthNames[i], shortMonths[i - 1]);
    }
    const char* longDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const char* shortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(LongDayNames[i], longDays[i - 1]);
        EXPECT_EQ(ShortDayNames[i], shortDays[i - 1]);
    }
}

TEST(FormatSettings, CLocaleGivesTheDefaults) {
    LoadDefaultFormatSettings();
    const std::string defaults = Snapshot();
    // LC_ALL overrides LANG and the single LC_ variables, so the settings of the machine running
    // the test do not matter.
    ScopedEnv lcAll("LC_ALL", "C");
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        lcAll.Set(name);
        Scramble();
        LoadLocaleFormatSettings();
        EXPECT_EQ(Snapshot(), defaults) << name;
    }
    // A locale that does not exist has nothing either.
    lcAll.Set("xx_NOWHERE.UTF-8");
    Scramble();
    LoadLocaleFormatSettings();
    EXPECT_EQ(Snapshot(), defaults);
}

TEST(FormatSettings, FilledBeforeOrdinaryStaticInitialisers) {
    LoadLocaleFormatSettings();  // the same environment as at start-up
    EXPECT_EQ(gSeenAtStartup, CurrencyString.str() + "|" + ShortDateFormat.str() + "|" + LongMonthNames[1].str() +
                                  "|" + LongDayNames[7].str());
    // Equality alone would also hold if both loads had left the texts empty.
    EXPECT_FALSE(CurrencyString.str().empty());
    EXPECT_FALSE(ShortDateFormat.str().empty());
}

// The German locale built for the tests, loaded again in this process: the
// fourteen variables of currency, numbers, dates and times follow it, the
// month and day names stay the library's own.
TEST(FormatSettings, ReadsAnInstalledLocale) {
    const std::string locales = GermanLocaleDir();
    ASSERT_FALSE(locales.empty());
    // Must be set before newlocale, which looks for the locale in this directory.
    const ScopedEnv locPath("LOCPATH", locales);
    // A handle of the test's own, used to ask the C library for the expected values without going
    // through the code under test.
    locale_t loc = newlocale(LC_ALL_MASK, kGerman, locale_t{});
    ASSERT_NE(loc, locale_t{}) << kGerman << " in " << locales;
    const ScopedEnv lcAll("LC_ALL", kGerman);
    Scramble();
    LoadLocaleFormatSettings();
    // A null argument only queries. Loading must not switch the global locale, since that would
    // change printf, strtod and the like for the whole program.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");  // the process's own locale is untouched

    EXPECT_EQ(Joined(ShortMonthNames), kShortMonths);
    EXPECT_EQ(Joined(LongMonthNames), kLongMonths);
    EXPECT_EQ(Joined(ShortDayNames), kShortDays);
    EXPECT_EQ(Joined(LongDayNames), kLongDays);
    // Shows that the locale does have German month names, so the English ones above are a choice
    // of the library and no gap in the locale.
    EXPECT_STREQ(nl_langinfo_l(MON_3, loc), "März");  // what the locale would have given
    EXPECT_EQ(DecimalSeparator, FirstChar(nl_langinfo_l(RADIXCHAR, loc)));
    EXPECT_EQ(ThousandSeparator, FirstChar(nl_langinfo_l(THOUSEP, loc)));
    EXPECT_EQ(CurrencyString, nl_langinfo_l(CURRENCY_SYMBOL, loc));
    EXPECT_EQ(DateSeparator, U'.');
    EXPECT_EQ(TimeSeparator, U':');
    // The texts from nl_langinfo_l belong to the handle, so it is freed only after the last
    // comparison with them.
    freelocale(loc);

    const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
    // The picture is dd/mm/yyyy; its slash stands for DateSeparator, here a point.
    EXPECT_EQ(DateToStr(t), "05.03.2024");
    EXPECT_EQ(TimeToStr(t), "14:07:09");
    EXPECT_EQ(FormatDateTime("t", t), "14:07");
    // Six d select the long date: the order and the point after the day are German, the names
    // English.
    EXPECT_EQ(FormatDateTime("dddddd", t), "Tuesday, 5. March 2024");
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, CurrencyDecimals), "-1.234,50 €");
    EXPECT_EQ(StrToDate("05.03.2024"), EncodeDate(2024, 3, 5));
}

// A program started under the German locale: before it sets anything, the
// month and day names are the library's own, everything else the locale's.
TEST(FormatSettings, StartUpNamesAreTheLibrarysOwnWhateverTheLocale) {
    const std::string locales = GermanLocaleDir();
    ASSERT_FALSE(locales.empty());
    // A separate process is needed because the variables here were already filled at start-up. A
    // name the program does not print reads as an empty text from the map and fails its
    // comparison.
    auto german = StartupSettings("LOCPATH='" + locales + "' LC_ALL=" + kGerman);
    EXPECT_EQ(german["ShortMonthNames"], kShortMonths);
    EXPECT_EQ(german["LongMonthNames"], kLongMonths);
    EXPECT_EQ(german["ShortDayNames"], kShortDays);
    EXPECT_EQ(german["LongDayNames"], kLongDays);
    EXPECT_EQ(german["LongDate"], "Tuesday, 5. March 2024");
    // The locale did reach the program: its other values are German.
    EXPECT_EQ(german["CurrencyString"], "€");
    // Layout 3 is the amount, a space and the symbol; 8 is the same with a leading minus.
    EXPECT_EQ(german["CurrencyFormat"], "3");
    EXPECT_EQ(german["NegCurrFormat"], "8");
    EXPECT_EQ(german["ThousandSeparator"], ".");
    EXPECT_EQ(german["DecimalSeparator"], ",");
    EXPECT_EQ(german["DateSeparator"], ".");
    EXPECT_EQ(german["ShortDateFormat"], "dd/mm/yyyy");
    EXPECT_EQ(german["LongDateFormat"], "dddd, d. mmmm yyyy");
    EXPECT_EQ(german["LongTimeFormat"], "hh:nn:ss");

    // Under C the same names, and the English defaults for the rest.
    auto plain = StartupSettings("LC_ALL=C");
    EXPECT_EQ(plain["LongMonthNames"], kLongMonths);
    EXPECT_EQ(plain["ShortDayNames"], kShortDays);
    EXPECT_EQ(plain["DecimalSeparator"], ".");
    EXPECT_EQ(plain["LongDate"], "Tuesday, March 5, 2024");
}

struct StrftimeCase {
    const char* fmt;
    // The character that marks the separator's place in the result: a slash for dates, a colon for
    // times.
    char separatorSpecifier;
    bool dropSeconds;
    const char* expected;
    // The character found between the fields, or 0 when there is none that can serve.
    char32_t separator;
    // D, M or Y for the date field that comes first, 0 for a pure time format.
    char order;
};

void PrintTo(const StrftimeCase& c, std::ostream* os) { *os << '"' << c.fmt << '"'; }

class StrftimeConversion : public ::testing::TestWithParam<StrftimeCase> {};

TEST_P(StrftimeConversion, GivesFormatSeparatorAndOrder) {
    const StrftimeCase& c = GetParam();
    // The second argument is the format that %r expands to; the %r cases therefore give hh:nn:ss
    // AMPM.
    const localeinfo::ConvertedFormat r = localeinfo::ConvertStrftime(c.fmt, "%I:%M:%S %p", c.separatorSpecifier, c.dropSeconds);
    EXPECT_EQ(r.Format, c.expected) << c.fmt;
    EXPECT_EQ(r.Separator, c.separator) << c.fmt;
    EXPECT_EQ(r.Order, c.order) << c.fmt;
}

// The first separator found is replaced wherever it stands between fields: "%Y. %m. %d." becomes
// "yyyy/ mm/ dd." and keeps its last point. Other literals stay, with letters quoted. In "%e%d" an
// empty pair of quotes keeps d and dd from merging into ddd. Dropping the seconds also removes the
// separator before them, and an unsupported %Z goes together with its space.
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

// The results are the values that CurrencyFormat and NegCurrFormat take. The flags say whether the
// symbol comes first and whether a space divides it from the amount. The last argument places the
// sign: 0 parentheses, 1 before everything, 2 after everything, 3 directly before the symbol, 4
// directly after it. So symbol last, no space and 3 give 1-$, which is layout 6.
TEST(LocaleLayouts, CurrencyPositions) {
    using namespace localeinfo;
    EXPECT_EQ(PositiveCurrencyLayout(true, false), 0);   // $1
    EXPECT_EQ(PositiveCurrencyLayout(false, false), 1);  // 1$
    EXPECT_EQ(PositiveCurrencyLayout(true, true), 2);    // $ 1
    EXPECT_EQ(PositiveCurrencyLayout(false, true), 3);   // 1 $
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
    EXPECT_EQ(LongDateFormatFor('M', U'/'), "dddd, mmmm d, yyyy");
    // The day takes a point only when the date separator is one; with a slash it stands bare.
    EXPECT_EQ(LongDateFormatFor('D', U'.'), "dddd, d. mmmm yyyy");
    EXPECT_EQ(LongDateFormatFor('D', U'/'), "dddd, d mmmm yyyy");
    EXPECT_EQ(LongDateFormatFor('Y', U'-'), "dddd, yyyy mmmm d");
}

TEST(LocaleApply, StoresOnlyWhatTheLocaleHas) {
    // Gives a known base, against which fields left unset in f can be seen to change nothing.
    LoadDefaultFormatSettings();
    localeinfo::LocaleFormats f;
    f.CurrencyString = "Euro-Zeichen";  // cut to 7
    f.DecimalSeparator = U',';
    localeinfo::ApplyLocale(f);
    EXPECT_EQ(CurrencyString, "Euro-Ze");
    EXPECT_EQ(DecimalSeparator, U',');
    EXPECT_EQ(LongMonthNames[3], "March");
    // This field was not set, so the default comma stays even though the decimal separator is now
    // a comma as well.
    EXPECT_EQ(ThousandSeparator, U',');
    EXPECT_EQ(ShortDateFormat, "m/d/yy");
}
