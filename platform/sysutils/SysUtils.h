// Run-time library: exceptions, text helpers, integer conversion, dates, and
// (FormatSettings.h) the locale formatting variables with the formatting of
// dates, times and numbers that follows them.
//
// Texts are UTF-8 std::string. Wherever a length is a number of characters,
// a character is a code point; a cut never splits one. A byte that is not part
// of a well-formed UTF-8 sequence counts as one character of its own, so
// malformed input is cut and measured without ever being dropped or split.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lanx {

// ---------------------------------------------------------------------------
// Exceptions

// Base of every error the platform and the component raise.
class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    ~Exception() override;

    const std::string& Message() const noexcept { return FMessage; }
    void SetMessage(std::string message) { FMessage = std::move(message); }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// A text that is no valid number or date.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A list index outside the list: "Listenindex außerhalb des zulässigen Bereichs".
class EListError : public Exception {
public:
    EListError();
    using Exception::Exception;
};

// ---------------------------------------------------------------------------
// Text helpers

// The standard short-string limit: names, captions, hints and file names.
inline constexpr int ShortStringLength = 255;

// Number of characters (code points) in s.
int Utf8Length(std::string_view s);

// The first n characters of s (all of s when it is shorter); n < 0 gives "".
std::string CutChars(std::string_view s, int n);

// Characters [start, start + count) of s, counted from 0.
std::string CopyChars(std::string_view s, int start, int count);

// The first character of s as a code point; 0 for the empty text. A byte that
// starts no well-formed sequence is returned as its own value.
char32_t FirstChar(std::string_view s);

// UTF-8 encoding of one code point (code 0 gives a single NUL byte); a value
// that is no Unicode scalar value (a surrogate, or above U+10FFFF) gives U+FFFD.
std::string CharToUtf8(char32_t c);

// True when s is well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view s);

// ASCII case-insensitive comparison and equality, as the profile files and
// the string lists use it. Bytes outside ASCII compare as they are.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// Blanks and control characters (code <= 32) removed at both ends.
std::string Trim(std::string_view s);

// Replaces each %s or %d of fmt, in order, by the next argument; "%%" gives
// "%". Missing arguments leave the placeholder as it stands.
std::string Format(std::string_view fmt, std::initializer_list<std::string_view> args);

// ---------------------------------------------------------------------------
// Integer conversion

std::string IntToStr(int64_t value);

// After leading blanks (space, tab): an optional sign and decimal digits
// within the 32-bit signed range, or "$" and hexadecimal digits naming a
// 32-bit pattern, taken as its signed value ("$FFFFFFFF" is -1). Anything
// else ("0x1F", "-$10", a trailing blank) raises EConvertError
// "'%s' ist kein gültiger Integerwert".
int32_t StrToInt(std::string_view s);
bool TryStrToInt(std::string_view s, int32_t& value);
int32_t StrToIntDef(std::string_view s, int32_t def);

// The integers of profile (INI) files and form descriptions: an optional
// sign and decimal digits within the 32-bit signed range, or "0x" / "0X" and
// hexadecimal digits naming a 32-bit pattern ("0xFFFFFFFF" is -1). Nothing
// else: no blanks, no "$", no sign before "0x".
bool TryProfileStrToInt(std::string_view s, int32_t& value);

// ---------------------------------------------------------------------------
// Dates and times

// Days since 1899-12-30, the time of day as the fraction.
using TDateTime = double;

// Raises EConvertError "Ungültiges Argument für Datumskodierung" for a date
// outside 1-1-1 .. 9999-12-31 or an impossible day.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// Raises EConvertError "Ungültiges Argument für Zeitkodierung".
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);

void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

TDateTime Now();
TDateTime Date();
TDateTime Time();

}  // namespace lanx

// Locale formatting variables, date/time and floating-point formatting.
#include "FormatSettings.h"
