// The locale formatting variables and their English defaults.

#include "SysUtils.h"

#include "LocaleSettings.h"

namespace lanx {

// The scalars are constant-initialised; the texts are constructed (empty) at
// the first start-up priority, and LoadFormatSettings below fills everything
// at the next one, ahead of the program's ordinary static initialisers.
#define LANX_EARLY [[gnu::init_priority(101)]]
LANX_EARLY TShortString<7> CurrencyString;
constinit uint8_t CurrencyFormat = 0;
constinit uint8_t NegCurrFormat = 0;
constinit char32_t ThousandSeparator = U',';
constinit char32_t DecimalSeparator = U'.';
constinit uint8_t CurrencyDecimals = 2;
constinit char32_t DateSeparator = U'/';
LANX_EARLY TShortString<15> ShortDateFormat;
LANX_EARLY TShortString<31> LongDateFormat;
constinit char32_t TimeSeparator = U':';
LANX_EARLY TShortString<7> TimeAMString;
LANX_EARLY TShortString<7> TimePMString;
LANX_EARLY TShortString<15> ShortTimeFormat;
LANX_EARLY TShortString<31> LongTimeFormat;
LANX_EARLY TNameList<12, 7> ShortMonthNames;
LANX_EARLY TNameList<12, 15> LongMonthNames;
LANX_EARLY TNameList<7, 7> ShortDayNames;
LANX_EARLY TNameList<7, 15> LongDayNames;
#undef LANX_EARLY

namespace {

constexpr std::string_view kLongMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                               "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view kLongDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};

}  // namespace

void LoadDefaultFormatSettings() {
    CurrencyString = "$";
    CurrencyFormat = 0;
    NegCurrFormat = 0;
    ThousandSeparator = U',';
    DecimalSeparator = U'.';
    CurrencyDecimals = 2;
    DateSeparator = U'/';
    ShortDateFormat = "m/d/yy";
    LongDateFormat = "dddd, mmmm d, yyyy";
    TimeSeparator = U':';
    TimeAMString = "AM";
    TimePMString = "PM";
    ShortTimeFormat = "h:nn AMPM";
    LongTimeFormat = "h:nn:ss AMPM";
    for (int i = 1; i <= 12; ++i) {
        LongMonthNames[i] = kLongMonths[i - 1];
        ShortMonthNames[i] = kLongMonths[i - 1].substr(0, 3);
    }
    for (int i = 1; i <= 7; ++i) {
        LongDayNames[i] = kLongDays[i - 1];
        ShortDayNames[i] = kLongDays[i - 1].substr(0, 3);
    }
}

void LoadLocaleFormatSettings() {
    LoadDefaultFormatSettings();
    localeinfo::ApplyLocale(localeinfo::ReadProcessLocale());
}

namespace {

// Priority 101 is the earliest one open to programs and constructs the texts;
// 102 fills them, still before any ordinary static initialiser, in whatever
// unit, can read them.
[[gnu::constructor(102)]] void LoadFormatSettings() noexcept {
    try {
        LoadLocaleFormatSettings();
    } catch (...) {
        // Out of memory this early: the constant defaults stand.
    }
}

}  // namespace

}  // namespace lanx
