// Locale formatting variables and the formatting of dates, times and numbers
// that follows them. Included by SysUtils.h; include that one.
//
// The eighteen variables belong to the whole process. They are filled once
// before main (before any ordinary static initialiser of the program runs),
// from the process's locale but for the month and day names, and every
// formatting call below reads them anew.
// Nothing in the library locks them: they are meant for the one thread that
// runs the application.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "SysUtils.h"

namespace lanx {

// ---------------------------------------------------------------------------
// Bounded texts

// A text of at most N characters (code points): construction and assignment
// cut a longer text to its first N characters, never splitting one.
template <int N>
class TShortString {
    static_assert(N >= 0, "a maximum length is not negative");

public:
    static constexpr int MaxLength = N;

    TShortString() = default;
    TShortString(std::string_view s) : FText(CutChars(s, N)) {}
    TShortString& operator=(std::string_view s) {
        FText = CutChars(s, N);
        return *this;
    }

    const std::string& str() const { return FText; }
    operator const std::string&() const { return FText; }
    operator std::string_view() const { return FText; }

    bool operator==(std::string_view s) const { return FText == s; }
    template <int M>
    bool operator==(const TShortString<M>& other) const { return FText == other.str(); }

    friend std::ostream& operator<<(std::ostream& os, const TShortString& s) { return os << s.FText; }

private:
    std::string FText;
};

// Count names numbered 1 .. Count, each of at most MaxLen characters; an index
// outside 1 .. Count raises EListError.
template <int Count, int MaxLen>
class TNameList {
    static_assert(Count > 0, "a name list holds at least one name");

public:
    static constexpr int Size = Count;

    TShortString<MaxLen>& operator[](int i) { return FNames[Slot(i)]; }
    const TShortString<MaxLen>& operator[](int i) const { return FNames[Slot(i)]; }

private:
    static size_t Slot(int i) {
        if (i < 1 || i > Count) throw EListError();
        return static_cast<size_t>(i - 1);
    }

    std::array<TShortString<MaxLen>, Count> FNames{};
};

// ---------------------------------------------------------------------------
// The locale formatting variables

extern TShortString<7> CurrencyString;
extern uint8_t CurrencyFormat;      // 0..3: "$1", "1$", "$ 1", "1 $"
extern uint8_t NegCurrFormat;       // 0..15, see FloatToStrF
extern char32_t ThousandSeparator;  // one character (code point); 0: none (see below)
extern char32_t DecimalSeparator;
extern uint8_t CurrencyDecimals;
extern char32_t DateSeparator;
extern TShortString<15> ShortDateFormat;
extern TShortString<31> LongDateFormat;
extern char32_t TimeSeparator;
extern TShortString<7> TimeAMString;
extern TShortString<7> TimePMString;
extern TShortString<15> ShortTimeFormat;
extern TShortString<31> LongTimeFormat;
extern TNameList<12, 7> ShortMonthNames;  // 1 = January
extern TNameList<12, 15> LongMonthNames;
extern TNameList<7, 7> ShortDayNames;     // 1 = Sunday
extern TNameList<7, 15> LongDayNames;

// Sets all eighteen variables: the fourteen of currency, numbers, dates and
// times from the process's locale (LC_TIME, LC_NUMERIC and LC_MONETARY as the
// environment names them), without changing the process's own C locale; the
// month and day names to the library's own English ones, whatever the
// locale. Every value the locale does not have, and every category whose
// locale is C/POSIX or cannot be loaded, takes the English default. This is
// what runs before main. See README.md for the sources.
void LoadLocaleFormatSettings();

// Sets all eighteen variables to the fixed English (US) defaults:
// "$", 0, 0, ',', '.', 2, '/', "m/d/yy", "dddd, mmmm d, yyyy", ':', "AM",
// "PM", "h:nn AMPM", "h:nn:ss AMPM", Jan..Dec, January..December, Sun..Sat,
// Sunday..Saturday.
void LoadDefaultFormatSettings();

// Formatted text never holds a NUL byte: a separator of code 0 stands for no
// character and is left out (every digit stays: "#,##0.00" formats
// 1234567.5 as "123456750"), and so is every NUL byte of a format or of a
// text variable.

// ---------------------------------------------------------------------------
// Dates and times as text

// Formats value by format. Specifiers (matched without regard to case):
//   c       the date in ShortDateFormat, then a blank and the time in
//           LongTimeFormat unless the time is exactly midnight
//   d dd    day without / with leading zero
//   ddd     ShortDayNames, dddd LongDayNames
//   ddddd   the date in ShortDateFormat, dddddd (or longer) in LongDateFormat
//   m mm    month without / with leading zero; right after h or hh (only
//           literal text and separators between) they give the minutes
//   mmm     ShortMonthNames, mmmm (or longer) LongMonthNames
//   y yy    two-digit year; yyy yyyy (or longer) four-digit year
//   h hh    hour without / with leading zero, on the 12-hour clock (12 for
//           hours 0 and 12) when am/pm, a/p or ampm follows before the next h
//   n nn    minute, s ss second
//   t       the time in ShortTimeFormat, tt in LongTimeFormat
//   am/pm   "am" or "pm", a/p "a" or "p", each in the case written
//   ampm    TimeAMString or TimePMString
//   /       DateSeparator, : TimeSeparator
//   "..." or '...'  the text as written (an open quote runs to the end)
// Any other character stands as itself; an empty format means "c". The
// formats that c, ddddd, dddddd, t and tt bring in are expanded one level
// deep: specifiers inside them that would expand yet another format give
// nothing. The result holds at most MaxFormatChars characters. A value that
// is not finite or lies outside 0001-01-01 .. 9999-12-31 formats as 0
// (1899-12-30 00:00).
std::string FormatDateTime(std::string_view format, TDateTime value);
inline constexpr int MaxFormatChars = 4096;

std::string DateToStr(TDateTime value);      // "ddddd": ShortDateFormat
std::string TimeToStr(TDateTime value);      // "tt": LongTimeFormat
std::string DateTimeToStr(TDateTime value);  // "c"

// Reads a date: two or three numbers separated by DateSeparator (blanks
// allowed around each part), in the order of ShortDateFormat (the first of
// d, m and y in it: day-month-year, year-month-day, otherwise
// month-day-year), and an optional trailing DateSeparator. Two numbers are
// day and month (month and day) of the current year; a year of one or two
// digits lies within 50 years before and 49 after the current year.
// Raises EConvertError "'%s' ist kein gültiges Datum".
TDateTime StrToDate(std::string_view s);
bool TryStrToDate(std::string_view s, TDateTime& value);

// Reads a time: hours, optionally ":" minutes, optionally ":" seconds
// (TimeSeparator), optionally DecimalSeparator and the fraction of the
// second (its first three digits count); TimeAMString / TimePMString, or
// AM / PM, before or after it select the 12-hour clock (hours 1..12).
// Raises EConvertError "'%s' ist keine gültige Zeit".
TDateTime StrToTime(std::string_view s);
bool TryStrToTime(std::string_view s, TDateTime& value);

// A date, a date followed by a time, or a time alone.
// Raises EConvertError "'%s' ist kein gültiges Datum und Zeit".
TDateTime StrToDateTime(std::string_view s);
bool TryStrToDateTime(std::string_view s, TDateTime& value);

// ---------------------------------------------------------------------------
// Floating-point numbers as text

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// precision: significant digits, 1..18 (outside: the nearest end).
//   ffGeneral   the shorter of fixed and scientific notation, trailing zeros
//               removed: fixed while the value has at most precision integer
//               digits and is not below 0.0001; digits is the least number
//               of exponent digits (0..4). Scientific: "1.5E20", "1E-5".
//   ffExponent  "-d.ddddE+dd": precision digits, digits (0..4) the least
//               number of exponent digits.
//   ffFixed     "-ddd.dd" with digits (0..18) decimals.
//   ffNumber    as ffFixed with ThousandSeparator between groups of three.
//   ffCurrency  as ffNumber in the layout of CurrencyFormat (positive) or
//               NegCurrFormat (negative) with CurrencyString:
//                 CurrencyFormat 0 "$1"  1 "1$"  2 "$ 1"  3 "1 $"
//                 NegCurrFormat  0 "($1)"  1 "-$1"  2 "$-1"  3 "$1-"
//                   4 "(1$)"  5 "-1$"  6 "1-$"  7 "1$-"  8 "-1 $"  9 "-$ 1"
//                   10 "1 $-"  11 "$ 1-"  12 "$ -1"  13 "1- $"  14 "($ 1)"
//                   15 "(1 $)"
//               (a value outside those ranges acts as 0).
// ffFixed, ffNumber and ffCurrency turn to the scientific form of ffGeneral
// when the value has more integer digits than precision. Rounding is half
// away from zero; a value that rounds to zero shows no minus sign. NaN and
// the infinities give "NAN", "INF" and "-INF".
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStr(double value);  // ffGeneral, 15 digits

// Formats by a picture of up to three sections "positive;negative;zero"
// (an empty or missing negative or zero section uses the positive one; a
// negative value in the positive section gets a leading "-"; a value that
// rounds to zero takes the zero section). In a section: "0" a digit, "#" a
// digit shown only when significant, the first "." DecimalSeparator (shown
// only when decimals follow), any "," ThousandSeparator between groups of
// three integer digits, "E+" "E-" "e+" "e-" followed by up to four "0"
// scientific notation ("+" shows the sign always, "-" only when negative),
// text in '...' or "..." as written, anything else as itself. An empty
// format acts as FloatToStr.
std::string FormatFloat(std::string_view format, double value);

// Reads a number: blanks, an optional sign, digits with an optional
// DecimalSeparator, an optional exponent ("E" or "e", sign, digits), blanks.
// Raises EConvertError "'%s' ist kein gültiger Gleitkommawert" for anything
// else and for a value beyond the range of double.
double StrToFloat(std::string_view s);
bool TryStrToFloat(std::string_view s, double& value);

}  // namespace lanx
