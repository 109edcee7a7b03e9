// Reading the formatting variables' start-up values from the C library's
// locale data. Internal to the run-time library (and its tests): programs use
// LoadLocaleFormatSettings in FormatSettings.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lanx::localeinfo {

// What a locale supplies; an empty member is a value it does not have. The
// month and day names are none of it: they are the run-time library's own.
struct LocaleFormats {
    std::optional<std::string> CurrencyString;
    std::optional<uint8_t> CurrencyFormat;
    std::optional<uint8_t> NegCurrFormat;
    std::optional<char32_t> ThousandSeparator;
    std::optional<char32_t> DecimalSeparator;
    std::optional<uint8_t> CurrencyDecimals;
    std::optional<char32_t> DateSeparator;
    std::optional<std::string> ShortDateFormat;
    std::optional<std::string> LongDateFormat;
    std::optional<char32_t> TimeSeparator;
    std::optional<std::string> TimeAMString;
    std::optional<std::string> TimePMString;
    std::optional<std::string> ShortTimeFormat;
    std::optional<std::string> LongTimeFormat;
};

// The values of the process's locale for LC_TIME, LC_NUMERIC and
// LC_MONETARY; a category whose locale is C or POSIX (C.UTF-8 included), or
// that cannot be loaded, supplies nothing. Texts come out as UTF-8.
LocaleFormats ReadProcessLocale();

// Stores every value f has in its formatting variable (cut to its maximum
// length); the others keep what they hold.
void ApplyLocale(const LocaleFormats& f);

// A strftime format in FormatDateTime's language.
struct ConvertedFormat {
    std::string Format;
    // The first non-blank character of the literal text between the first
    // two fields (0 when there is none, or when that is a letter or digit);
    // it is written as the separator specifier ('/' or ':') wherever it
    // stands between fields.
    char32_t Separator = 0;
    // The first of the day, month and year fields: 'D', 'M' or 'Y' (0: none).
    char Order = 0;
};

// Converts a strftime format (D_FMT, T_FMT). %r stands for ampmFormat
// (T_FMT_AMPM; "%I:%M:%S %p" when empty); separatorSpecifier is '/' for a
// date format and ':' for a time format. With dropSeconds the seconds field
// and the literal text before it are left out. Fields without a counterpart
// (time zone, week numbers, ...) are left out.
ConvertedFormat ConvertStrftime(std::string_view fmt, std::string_view ampmFormat, char separatorSpecifier,
                                bool dropSeconds);

// The long date format that suits a short date format of the given order
// ('D', 'M' or 'Y') and separator.
std::string LongDateFormatFor(char order, char32_t separator);

// CurrencyFormat (0..3) for a symbol before or after the amount, with or
// without a blank between.
uint8_t PositiveCurrencyLayout(bool symbolPrecedes, bool separatedBySpace);

// NegCurrFormat (0..15) for the C library's n_cs_precedes, n_sep_by_space
// (0, 1, 2) and n_sign_posn (0 parentheses, 1 sign before all, 2 sign after
// all, 3 sign right before the symbol, 4 sign right after the symbol).
uint8_t NegativeCurrencyLayout(bool symbolPrecedes, int sepBySpace, int signPosn);

}  // namespace lanx::localeinfo
