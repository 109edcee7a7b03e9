// Shared helpers of the run-time library tests: a German set of formatting
// variables and the check of a refused text-to-value conversion.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "SysUtils.h"

// text is refused: tryRead returns false and leaves the value as it was, and
// read raises EConvertError "'<text>'" + what.
template <class T>
void ExpectRefused(std::string_view text, bool (*tryRead)(std::string_view, T&), T (*read)(std::string_view),
                   std::string_view what) {
    T value = T(42);
    EXPECT_FALSE(tryRead(text, value)) << "'" << text << "'";
    EXPECT_EQ(value, T(42)) << "'" << text << "'";
    try {
        read(text);
        ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const lanx::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + std::string(text) + "'" + std::string(what));
    }
}

// A German set of the formatting variables, everything else English.
inline void UseGerman() {
    using namespace lanx;
    LoadDefaultFormatSettings();
    DateSeparator = U'.';
    TimeSeparator = U':';
    ShortDateFormat = "dd.mm.yyyy";
    LongDateFormat = "dddd, d. mmmm yyyy";
    ShortTimeFormat = "hh:nn";
    LongTimeFormat = "hh:nn:ss";
    TimeAMString = "vorm.";
    TimePMString = "nachm.";
    DecimalSeparator = U',';
    ThousandSeparator = U'.';
    CurrencyString = "€";
    CurrencyFormat = 3;  // 1 €
    NegCurrFormat = 8;   // -1 €
    const char* longMonths[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    const char* shortMonths[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    for (int i = 1; i <= 12; ++i) {
        LongMonthNames[i] = longMonths[i - 1];
        ShortMonthNames[i] = shortMonths[i - 1];
    }
    const char* longDays[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    const char* shortDays[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    for (int i = 1; i <= 7; ++i) {
        LongDayNames[i] = longDays[i - 1];
        ShortDayNames[i] = shortDays[i - 1];
    }
}
