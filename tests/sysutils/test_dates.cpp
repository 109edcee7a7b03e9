/*
 * Pins down the day numbers behind TDateTime: whole days count from 30 December 1899 as day 0, and
 * the fraction is the time of day. Encoding and decoding have to undo each other, before day 0 as
 * well as after it, and impossible dates or times have to raise EConvertError.
 */
#include <gtest/gtest.h>

#include "SysUtils.h"

using namespace lanx;

TEST(Dates, KnownDaysAndRoundTrip) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1.0);
    for (int y : {1, 1600, 1899, 1900, 1999, 2000, 2024, 9999}) {
        for (int m = 1; m <= 12; ++m) {
            // The last day comes from DaysInMonth, so February is tried with 29 days in 1600, 2000
            // and 2024 and with 28 in 1900.
            for (int d : {1, 15, DaysInMonth(y, m)}) {
                int yy, mm, dd;
                DecodeDate(EncodeDate(y, m, d), yy, mm, dd);
                ASSERT_EQ(yy, y);
                ASSERT_EQ(mm, m);
                ASSERT_EQ(dd, d);
            }
        }
    }
}

TEST(Dates, InvalidDatesAndTimesRaise) {
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    try {
        EncodeDate(2023, 4, 31);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Ungültiges Argument für Datumskodierung");
    }
}

TEST(Dates, TimeOfDayAndWeekday) {
    const TDateTime t = EncodeDate(2024, 3, 15) + EncodeTime(13, 45, 30, 250);
    int h, n, s, ms;
    DecodeTime(t, h, n, s, ms);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(n, 45);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(ms, 250);
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 15)), 6);   // a Friday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);  // a Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);  // a Sunday, before day 0
    // Before day 0 the fraction still counts forward from midnight.
    DecodeTime(-1.25, h, n, s, ms);
    // The value -1.25 is day -1, 29 December, plus a quarter of a day forward, hence 6:00.
    EXPECT_EQ(h, 6);
    int y, m, d;
    DecodeDate(-1.25, y, m, d);
    EXPECT_EQ(d, 29);
}
