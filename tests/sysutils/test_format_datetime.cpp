/*
 * Checks that dates and times turn into text and back under English and German settings. The
 * format strings, separators and names are global variables that both directions consult, and
 * several tests overwrite them, so each test loads its settings before it relies on them. The
 * first half compares formatted text with fixed results, including odd separators, formats that
 * name themselves and values out of range. The second half feeds text to the readers, often
 * straight from the formatter, so a change to one direction can break tests of the other. Dates
 * are day numbers with day 0 at 1899-12-30 and the time as a fraction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SysUtils.h"
#include "test_support.h"

using namespace lanx;

namespace {

// Before day 0 the time of day counts forward from midnight, away from 0.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    const TDateTime date = EncodeDate(y, mo, d);
    // For 1899-12-29 06:00 the date is -1 and the time 0.25, which gives -1.25. Adding instead
    // would give -0.75, which means 18:00 on day 0.
    return date >= 0 ? date + EncodeTime(h, mi, s, ms) : date - EncodeTime(h, mi, s, ms);
}

// Taken from the clock because a missing or two-digit year is read relative to the current one; a
// fixed year would make those tests fail as time passes.
int ThisYear() {
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    return y;
}

struct FormatCase {
    const char* format;
    TDateTime value;
    const char* english;
    const char* german;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.format << "\" at " << c.value; }

const TDateTime kTue = At(2024, 3, 5, 14, 7, 9);  // a Tuesday afternoon
const TDateTime kSatMidnight = At(2009, 11, 28);  // a Saturday, 00:00
const TDateTime kFriMorning = At(1999, 1, 1, 9, 5, 3);
const TDateTime kNoon = At(2000, 2, 29, 12, 0, 0);
// The half second separates "no time" from "shown as midnight": format c leaves out the time of
// kSatMidnight but writes 12:00:00 AM here, because the fraction is not zero. The date is also
// negative, so the time is subtracted.
const TDateTime kFirstDay = At(1, 1, 1, 0, 0, 0, 500);  // a Monday, half a second past midnight

class FormatDateTimeCases : public ::testing::TestWithParam<FormatCase> {};

// A run longer than the widest known form counts as that form: eight d act like six and five m
// like four. Likewise yyy acts as yyyy and y as yy. Letters work in either case.
TEST_P(FormatDateTimeCases, EnglishAndGerman) {
    const FormatCase& c = GetParam();
    // The settings are loaded here for every case, since the case before ended with the German
    // ones.
    LoadDefaultFormatSettings();
    EXPECT_EQ(FormatDateTime(c.format, c.value), c.english) << "format " << c.format;
    UseGerman();
    EXPECT_EQ(FormatDateTime(c.format, c.value), c.german) << "format " << c.format;
}

// The letter m means minutes when the last specifier before it was an hour, and quoted text
// between them does not count: hh 'x' "y" m ends in 7, while h d m ends in month 3. A marker turns
// the hour before it into twelve-hour form, so h ampm h gives 2 PM 14. am/pm and a/p copy the
// spelling of the format, whereas ampm takes the text from the variables. A quoted marker is plain
// text and leaves the hour at 14.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatDateTimeCases,
    ::testing::Values(
        FormatCase{"c", kTue, "3/5/24 2:07:09 PM", "05.03.2024 14:07:09"},
        FormatCase{"", kTue, "3/5/24 2:07:09 PM", "05.03.2024 14:07:09"},
        FormatCase{"c", kSatMidnight, "11/28/09", "28.11.2009"},
        FormatCase{"c", kFirstDay, "1/1/01 12:00:00 AM", "01.01.0001 00:00:00"},
        FormatCase{"ddddd", kTue, "3/5/24", "05.03.2024"},
        FormatCase{"dddddd", kTue, "Tuesday, March 5, 2024", "Dienstag, 5. März 2024"},
        FormatCase{"dddddddd", kFriMorning, "Friday, January 1, 1999", "Freitag, 1. Januar 1999"},
        FormatCase{"d dd ddd dddd", kTue, "5 05 Tue Tuesday", "5 05 Di Dienstag"},
        FormatCase{"m mm mmm mmmm mmmmm", kTue, "3 03 Mar March March", "3 03 Mär März März"},
        FormatCase{"yy yyyy yyy y", kTue, "24 2024 2024 24", "24 2024 2024 24"},
        FormatCase{"yyyy yy", kFirstDay, "0001 01", "0001 01"},
        FormatCase{"h hh n nn s ss", kFriMorning, "9 09 5 05 3 03", "9 09 5 05 3 03"},
        FormatCase{"t|tt", kTue, "2:07 PM|2:07:09 PM", "14:07|14:07:09"},
        FormatCase{"t", kSatMidnight, "12:00 AM", "00:00"},
        FormatCase{"mm/dd/yyyy hh:nn", kTue, "03/05/2024 14:07", "03.05.2024 14:07"},
        FormatCase{"h:mm", kTue, "14:07", "14:07"},
        FormatCase{"hh 'x' \"y\" m", kTue, "14 x y 7", "14 x y 7"},
        FormatCase{"h d m", kTue, "14 5 3", "14 5 3"},
        FormatCase{"h mmm", kTue, "14 Mar", "14 Mär"},
        FormatCase{"h:nn am/pm", kTue, "2:07 pm", "2:07 pm"},
        FormatCase{"h:nn AM/PM", kFriMorning, "9:05 AM", "9:05 AM"},
        FormatCase{"h:nn Am/pM", kTue, "2:07 pM", "2:07 pM"},
        FormatCase{"h a/p|h A/P", kTue, "2 p|2 P", "2 p|2 P"},
        FormatCase{"hh:nn ampm", kFriMorning, "09:05 AM", "09:05 vorm."},
        FormatCase{"h ampm", kSatMidnight, "12 AM", "12 vorm."},
        FormatCase{"h ampm", kNoon, "12 PM", "12 nachm."},
        FormatCase{"h 'am/pm'", kTue, "14 am/pm", "14 am/pm"},
        FormatCase{"h ampm h", kTue, "2 PM 14", "2 nachm. 14"},
        FormatCase{"DDDD, MMMM D, YYYY HH:NN", kTue, "Tuesday, March 5, 2024 14:07",
                   "Dienstag, März 5, 2024 14:07"},
        FormatCase{"'d' \"m\" d", kTue, "d m 5", "d m 5"},
        FormatCase{"d 'open", kTue, "5 open", "5 open"},
        FormatCase{"x @ q, a", kTue, "x @ q, a", "x @ q, a"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return "Case" + std::to_string(info.index); });

TEST(FormatDateTime, SeparatorsAreWrittenAsUtf8) {
    LoadDefaultFormatSettings();
    DateSeparator = U'\u00B7';  // middle dot, two bytes
    TimeSeparator = 0;           // no character: left out
    // The literals are split because a hexadecimal escape runs on as long as digits follow; \xB7
    // joined to 5 would be read as one number.
    EXPECT_EQ(FormatDateTime("m/d/yy h:nn", kTue), "3\xC2\xB7" "5\xC2\xB7" "24 1407");
    DateSeparator = U'\U0001F4C5';
    EXPECT_EQ(FormatDateTime("d/m", kTue), "5\xF0\x9F\x93\x85" "3");
    // 0xD800 is a surrogate, which UTF-8 cannot encode, so the bytes EF BF BD of U+FFFD are
    // expected in its place.
    DateSeparator = 0xD800;  // no character: the replacement character stands in
    EXPECT_EQ(FormatDateTime("d/m", kTue), "5\xEF\xBF\xBD" "3");
}

// The variables as a language without settings leaves them: separators of
// code 0, empty texts and names. The separators are left out, and so is any
// NUL byte of a text variable: formatted text never holds one.
TEST(FormatDateTime, CodeZeroSeparatorsAndNulBytesAreLeftOut) {
    LoadDefaultFormatSettings();
    DateSeparator = 0;
    TimeSeparator = 0;
    EXPECT_EQ(FormatDateTime("m/d/yy h:nn:ss", kTue), "3524 140709");
    EXPECT_EQ(DateToStr(kTue), "3524");
    EXPECT_EQ(TimeToStr(kTue), "20709 PM");
    // The name lists count from 1, so index 3 is March here and, with Sunday as 1, Tuesday below.
    // Both are the names that kTue uses.
    ShortMonthNames[3] = std::string("M\0r", 3);
    LongDayNames[3] = std::string("\0", 1);
    TimePMString = std::string("P\0M", 3);
    // Length 11 takes in the literal's own terminator, so the format holds a NUL in the middle and
    // another at its end.
    LongTimeFormat = std::string("h\0:nn ampm", 11);
    EXPECT_EQ(FormatDateTime("mmm dddd|c", kTue), "Mr |3524 207 PM");
    // Six bytes: a NUL between double quotes, then one between single quotes. Literal text is
    // filtered too, so nothing remains.
    EXPECT_EQ(FormatDateTime(std::string("\"\0\"'\0'", 6), kTue), "");
}

TEST(FormatDateTime, ExpansionIsLimitedToOneLevel) {
    LoadDefaultFormatSettings();
    ShortDateFormat = "c";  // names itself through c
    // Format c stands for the short date, a blank and the long time. The c inside ShortDateFormat
    // is not expanded again, so the date part is empty and the blank and the time remain. Without
    // this limit the format would call itself without end.
    EXPECT_EQ(FormatDateTime("c", kTue), " 2:07:09 PM");
    LongDateFormat = "dddddd";
    EXPECT_EQ(FormatDateTime("dddddd", kTue), "");
    LongDateFormat = "d. ddddd";
    // The limit holds for every nested format, not only for one that names itself: ddddd inside
    // LongDateFormat yields nothing, though the day before it is written.
    EXPECT_EQ(FormatDateTime("dddddd", kTue), "5. ");
    LongTimeFormat = "tt h";
    EXPECT_EQ(FormatDateTime("tt", kTue), " 14");
    // TimeToStr expands LongTimeFormat by the same rule, so the tt inside it gives nothing here
    // either.
    EXPECT_EQ(TimeToStr(kTue), " 14");
}

TEST(FormatDateTime, LongAndMalformedFormatsStayBounded) {
    UseGerman();
    EXPECT_EQ(FormatDateTime(std::string(1000, 'd'), kTue), "Dienstag, 5. März 2024");

    std::string many;
    // Asks for 20000 times five characters, 100000 in all. The output has to stop at
    // MaxFormatChars, counted in characters and not in bytes.
    for (int i = 0; i < 20000; ++i) many += "mmmm ";
    const std::string out = FormatDateTime(many, kTue);
    EXPECT_EQ(Utf8Length(out), MaxFormatChars);
    EXPECT_TRUE(IsValidUtf8(out));  // "März" is never cut in half
    // With its two-byte letter, the month and the blank take six bytes, so twelve bytes hold
    // exactly two of them.
    EXPECT_EQ(out.substr(0, 12), "März März ");

    std::string cs;
    // Here the expansion causes the growth: each c; of two characters becomes a 20-character text,
    // a million in all, so limiting the length of the format alone would not be enough.
    for (int i = 0; i < 50000; ++i) cs += "c;";
    EXPECT_EQ(Utf8Length(FormatDateTime(cs, kTue)), MaxFormatChars);

    // Bytes that are not valid UTF-8 pass through unchanged, and the d between them still works as
    // a specifier.
    EXPECT_EQ(FormatDateTime("\xFF" "d\xC3", kTue), "\xFF" "5\xC3");
    EXPECT_EQ(FormatDateTime(std::string("d\0m", 3), kTue), "53");  // no NUL byte in formatted text
    EXPECT_EQ(FormatDateTime("\"", kTue), "");
    EXPECT_EQ(FormatDateTime("'", kTue), "");
}

TEST(FormatDateTime, InvalidValuesFormatAsZero) {
    LoadDefaultFormatSettings();
    const char* fmt = "yyyy-mm-dd hh:nn:ss dddd";
    const std::string zero = FormatDateTime(fmt, 0);
    EXPECT_EQ(zero, "1899-12-30 00:00:00 Saturday");
    // The two finite values near the limits lie just outside the range: 2958466 is the day after
    // 9999-12-31, and -693594.5 falls on the day before 0001-01-01. They give the text of day 0
    // and raise nothing.
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), 1e300, -1e300, 2958466.0, -693594.5,
                     std::numeric_limits<double>::max()})
        EXPECT_EQ(FormatDateTime(fmt, v), zero) << v;
    // The last day stays valid with a time on it, so the upper limit must be tested against the
    // next day and not against 2958465 itself.
    EXPECT_EQ(FormatDateTime(fmt, 2958465.5), "9999-12-31 12:00:00 Friday");
    EXPECT_EQ(FormatDateTime(fmt, -693593.0), "0001-01-01 00:00:00 Monday");
}

TEST(DateTimeToText, UsesTheFormatVariables) {
    LoadDefaultFormatSettings();
    EXPECT_EQ(DateToStr(kTue), "3/5/24");
    EXPECT_EQ(TimeToStr(kTue), "2:07:09 PM");
    EXPECT_EQ(DateTimeToStr(kTue), "3/5/24 2:07:09 PM");
    // A value at midnight loses its time in the text, as with format c; StrToDateTime has to
    // accept such a date alone.
    EXPECT_EQ(DateTimeToStr(kSatMidnight), "11/28/09");
    UseGerman();
    EXPECT_EQ(DateToStr(kTue), "05.03.2024");
    EXPECT_EQ(TimeToStr(kTue), "14:07:09");
    EXPECT_EQ(DateTimeToStr(kTue), "05.03.2024 14:07:09");
}

// ---------------------------------------------------------------------------
// Reading

TEST(StrToDate, RoundTripsUnderBothSettings) {
    UseGerman();  // four-digit years: every valid date
    for (TDateTime d : {At(1, 1, 1), At(1899, 12, 30), At(1900, 2, 28), At(2024, 2, 29), At(9999, 12, 31)})
        EXPECT_EQ(StrToDate(DateToStr(d)), d) << DateToStr(d);
    LoadDefaultFormatSettings();  // two-digit years: within the window around this year
    // 14000 days are about 38 years, which stays inside the window of 50 years back and 49 ahead.
    // A larger offset could come back in another century.
    for (int days : {-14000, -365, 0, 400, 14000}) {
        const TDateTime d = Date() + days;
        EXPECT_EQ(StrToDate(DateToStr(d)), d) << DateToStr(d);
    }
}

TEST(StrToDate, OrderSeparatorAndShortForms) {
    const int y = ThisYear();
    LoadDefaultFormatSettings();
    EXPECT_EQ(StrToDate("3/5/2024"), At(2024, 3, 5));
    EXPECT_EQ(StrToDate(" 3 / 5 / 2024 "), At(2024, 3, 5));
    EXPECT_EQ(StrToDate("3/5"), At(y, 3, 5));
    // The number of digits decides, not the value: 024 is the year 24, while 24 would be placed in
    // the window around this year.
    EXPECT_EQ(StrToDate("3/5/024"), At(24, 3, 5));  // three digits are a year as written
    // One or two digits: 50 years back to 49 ahead.
    const auto twoDigits = [](int year) { return std::to_string(year % 100); };
    EXPECT_EQ(StrToDate("1/2/" + twoDigits(y + 10)), At(y + 10, 1, 2));
    EXPECT_EQ(StrToDate("1/2/" + twoDigits(y + 49)), At(y + 49, 1, 2));
    // Both ends of the window are tested. If this year were 2024, 74 would mean 1974 and 73 would
    // mean 2073, so each two-digit year has exactly one reading.
    EXPECT_EQ(StrToDate("1/2/" + twoDigits(y - 50)), At(y - 50, 1, 2));
    EXPECT_EQ(StrToDate("1/2/" + twoDigits(y - 45)), At(y - 45, 1, 2));
    UseGerman();
    EXPECT_EQ(StrToDate("5.3.2024"), At(2024, 3, 5));
    // One separator after the last part is accepted, with or without a year.
    EXPECT_EQ(StrToDate("05.03.2024."), At(2024, 3, 5));
    EXPECT_EQ(StrToDate("5.3."), At(y, 3, 5));
    // The order of day, month and year comes from ShortDateFormat and the character from
    // DateSeparator, so both must be set to read this form.
    ShortDateFormat = "yyyy-mm-dd";
    DateSeparator = U'-';
    EXPECT_EQ(StrToDate("2024-03-05"), At(2024, 3, 5));
    DateSeparator = U'\u00B7';
    EXPECT_EQ(StrToDate("2024\xC2\xB7" "3\xC2\xB7" "5"), At(2024, 3, 5));
}

TEST(StrToDate, RejectsWhatIsNoDate) {
    LoadDefaultFormatSettings();
    // The separator must be the current one, so the German form fails here. An empty part, a
    // five-digit year, a sign or any text after the date, even a valid time, is refused as well.
    for (const char* s : {"", "  ", "abc", "3", "13/1/2024", "2/30/2023", "3/5/2024x", "3//2024", "3/5/20245",
                          "3.5.2024", "-3/5/2024", "3/5/2024 14:00"})
        ExpectRefused<TDateTime>(s, TryStrToDate, StrToDate, " ist kein gültiges Datum");
}

// The time that `text` must give, in 24-hour form; `ms` holds the fraction of a second.
struct TimeCase {
    const char* text;
    int h, m, s, ms;
};

TEST(StrToTime, ReadsTwentyFourAndTwelveHourTimes) {
    LoadDefaultFormatSettings();
    // Digits after the decimal separator are a fraction: .25 means 250 ms. More than three are cut
    // and not rounded, so .9999 gives 999 and never a full second. The marker may stand before or
    // after the time; 12 AM is hour 0 and 12 PM stays 12.
    const TimeCase cases[] = {{"14:07:09", 14, 7, 9, 0}, {"2:07 PM", 14, 7, 0, 0},  {"2:07:09 pm", 14, 7, 9, 0},
                              {"PM 2:07", 14, 7, 0, 0},  {"12:00 AM", 0, 0, 0, 0},  {"12:30 PM", 12, 30, 0, 0},
                              {"9", 9, 0, 0, 0},         {" 9 : 05 ", 9, 5, 0, 0},  {"10:30:15.25", 10, 30, 15, 250},
                              {"0:00:00.9999", 0, 0, 0, 999}};
    for (const TimeCase& c : cases) EXPECT_EQ(StrToTime(c.text), EncodeTime(c.h, c.m, c.s, c.ms)) << c.text;
    UseGerman();
    EXPECT_EQ(StrToTime("9:05 vorm."), EncodeTime(9, 5, 0, 0));
    EXPECT_EQ(StrToTime("9:05 NACHM."), EncodeTime(21, 5, 0, 0));
    // The fraction follows DecimalSeparator, which is a comma under the German settings.
    EXPECT_EQ(StrToTime("10:30:15,5"), EncodeTime(10, 30, 15, 500));
    TimeAMString = "";  // an empty marker matches nothing, "AM" still does
    EXPECT_EQ(StrToTime("9:05 AM"), EncodeTime(9, 5, 0, 0));
    EXPECT_EQ(StrToTime(TimeToStr(EncodeTime(23, 59, 58, 0))), EncodeTime(23, 59, 58, 0));
}

TEST(StrToTime, RejectsWhatIsNoTime) {
    LoadDefaultFormatSettings();
    // With a marker the hour must lie between 1 and 12, so both 13:00 PM and 0:30 AM fail. Unlike
    // a date, a time may not end in a separator, and a marker without digits is no time.
    for (const char* s : {"", "x", "25:00", "13:00 PM", "0:30 AM", "10:60", "10:", "10:30:", "10:30:15.", "10:30 XM",
                          "AM", "10 30"})
        ExpectRefused<TDateTime>(s, TryStrToTime, StrToTime, " ist keine gültige Zeit");
}

TEST(StrToDateTime, DateTimeOrTimeAlone) {
    for (bool german : {false, true}) {
        if (german) UseGerman();
        else LoadDefaultFormatSettings();
        // Date and time are added as floating-point numbers, so the sum may differ in its last
        // bits; EXPECT_DOUBLE_EQ allows for that. The midnight value below has no fraction and is
        // compared exactly.
        for (TDateTime v : {kTue, kFriMorning, kNoon, At(2024, 12, 31, 23, 59, 59)})
            EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(v)), v) << DateTimeToStr(v);
        EXPECT_EQ(StrToDateTime(DateTimeToStr(kSatMidnight)), kSatMidnight);
        // Text without a date gives the bare fraction, which lies on day 0.
        EXPECT_EQ(StrToDateTime("14:07"), EncodeTime(14, 7, 0, 0));
    }
    LoadDefaultFormatSettings();
    // Before day 0 the time still counts forward from midnight of the day.
    const TDateTime before = StrToDateTime("12/29/1899 6:00 AM");
    // Day -1 and a quarter of a day give -1.25, the same rule that At follows, and the formatter
    // must turn it back into 06:00 of that day.
    EXPECT_EQ(before, -1.25);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", before), "1899-12-29 06:00");

    // A valid date does not save a bad rest: the time must be valid and end the text. The reader
    // must not fall back to the date alone.
    for (const char* s : {"", "3/5/2024 25:00", "3/5/2024 x", "3/5/2024 14:07 extra", "x 14:07"})
        ExpectRefused<TDateTime>(s, TryStrToDateTime, StrToDateTime, " ist kein gültiges Datum und Zeit");
}

}  // namespace
