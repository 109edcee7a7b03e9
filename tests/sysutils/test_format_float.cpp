/*
 * Checks the conversion between doubles and text in both directions: FormatFloat with picture
 * strings, FloatToStrF with its named formats, plain FloatToStr, and StrToFloat for reading. The
 * formatters and the reader depend on process-wide variables for separators, currency symbol and
 * layouts, so each test first loads the English defaults or the German set and only then changes
 * single variables. Without that load a test would see whatever an earlier one left behind. The
 * round-trip test at the end ties both directions together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SysUtils.h"
#include "test_support.h"

using namespace lanx;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One picture with its four expected texts. values[i] belongs to the i-th input in ClassicTable,
// so the order here and there must change together.
struct PictureCase {
    const char* format;
    const char* values[4];  // 1234, -1234, 0.5, 0
};

// googletest finds this by argument-dependent lookup and shows a failing case by its picture;
// without it the struct would be printed as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }

class FormatFloatPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FormatFloatPictures, ClassicTable) {
    LoadDefaultFormatSettings();
    const PictureCase& c = GetParam();
    const double values[4] = {1234, -1234, 0.5, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(FormatFloat(c.format, values[i]), c.values[i]) << c.format << " " << values[i];
}

// The sections between unquoted semicolons serve positive, negative and zero values; a fourth one
// is ignored. A negative section brings no automatic minus, so -1234 gives (1,234.00), while an
// empty one falls back to the first section with a minus. Surplus digits go to the leftmost
// placeholder, also across literals: 1234 in 0-0 gives 123-4. In 00.0E+0 two digits stand before
// the point, so 1234 becomes 12.3E+2. Cases are named by index because pictures hold characters
// that a googletest name may not.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatFloatPictures,
    ::testing::Values(PictureCase{"", {"1234", "-1234", "0.5", "0"}},
                      PictureCase{"0", {"1234", "-1234", "1", "0"}},
                      PictureCase{"0.00", {"1234.00", "-1234.00", "0.50", "0.00"}},
                      PictureCase{"#.##", {"1234", "-1234", ".5", ""}},
                      PictureCase{"#,##0.00", {"1,234.00", "-1,234.00", "0.50", "0.00"}},
                      PictureCase{"#,##0.00;(#,##0.00)", {"1,234.00", "(1,234.00)", "0.50", "0.00"}},
                      PictureCase{"#,##0.00;;Zero", {"1,234.00", "-1,234.00", "0.50", "Zero"}},
                      PictureCase{"0.000E+00", {"1.234E+03", "-1.234E+03", "5.000E-01", "0.000E+00"}},
                      PictureCase{"#.###E-0", {"1.234E3", "-1.234E3", "5E-1", "0E0"}},
                      PictureCase{"00000", {"01234", "-01234", "00001", "00000"}},
                      PictureCase{"0.0#", {"1234.0", "-1234.0", "0.5", "0.0"}},
                      PictureCase{"\"Summe: \"#,##0.00' EUR'", {"Summe: 1,234.00 EUR", "-Summe: 1,234.00 EUR",
                                                                "Summe: 0.50 EUR", "Summe: 0.00 EUR"}},
                      PictureCase{"'a;b'0;'c'0", {"a;b1234", "c1234", "a;b1", "a;b0"}},
                      PictureCase{"0;-0;z;never", {"1234", "-1234", "1", "z"}},
                      PictureCase{"00.0E+0", {"12.3E+2", "-12.3E+2", "50.0E-2", "00.0E+0"}},
                      PictureCase{"0-0", {"123-4", "-123-4", "0-1", "0-0"}}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return "Case" + std::to_string(info.index); });

TEST(FormatFloat, RoundingAndSigns) {
    LoadDefaultFormatSettings();
    EXPECT_EQ(FormatFloat("0.00", 0.125), "0.13");   // exactly half: away from zero
    EXPECT_EQ(FormatFloat("0.00", -0.125), "-0.13");
    EXPECT_EQ(FormatFloat("0.00", 2.675), "2.67");   // the double lies just below 2.675
    // Like 2.675, the stored double lies just below the decimal half, so it rounds down. The next
    // value lies above it, and its carry runs through to a new integer digit.
    EXPECT_EQ(FormatFloat("0.00", 9.995), "9.99");
    EXPECT_EQ(FormatFloat("0.00", 9.9951), "10.00");
    EXPECT_EQ(FormatFloat("0", -0.4), "0");           // rounds to zero: no minus
    // The section is chosen after rounding: -0.001 becomes zero at two places, so it takes the
    // first section here and the zero section in the next line.
    EXPECT_EQ(FormatFloat("0.00;(0.00)", -0.001), "0.00");
    EXPECT_EQ(FormatFloat("0.00;(0.00);Null", -0.001), "Null");
    EXPECT_EQ(FormatFloat("#,##0", 1234567.4), "1,234,567");
    EXPECT_EQ(FormatFloat("#,##0", 1e20), "100,000,000,000,000,000,000");
    // Digits are produced up to 18 significant places and zeros fill the rest: 0.1 is stored as
    // 0.1000000000000000055..., which rounds to ...06 at the 18th.
    EXPECT_EQ(FormatFloat("0.000000000000000000000000", 0.1), "0.100000000000000006000000");
    // Values that are not finite bypass the picture altogether.
    EXPECT_EQ(FormatFloat("0.00", kNaN), "NAN");
    EXPECT_EQ(FormatFloat("0.00", kInf), "INF");
    EXPECT_EQ(FormatFloat("0.00", -kInf), "-INF");
    // The picture asks for seven exponent digits, but the width stops at four: 300 is shown as
    // 0300.
    EXPECT_EQ(FormatFloat("0.00E+0000000", 1e-300), "1.00E-0300");
}

TEST(FormatFloat, FollowsTheSeparators) {
    UseGerman();
    // Comma and point in a picture are markers, not output: they are replaced by the separators in
    // force.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891), "1.234.567,89");
    EXPECT_EQ(FormatFloat("#,##0.00 \"DM\"", -0.5), "-0,50 DM");
    ThousandSeparator = U'\u202F';  // narrow no-break space, three bytes
    // The literals are split because a hex escape takes every hex digit that follows; \xAF234
    // would be one escape.
    EXPECT_EQ(FormatFloat("#,##0", 1234567), "1\xE2\x80\xAF" "234\xE2\x80\xAF" "567");
}

// A separator of code 0 (as a language without settings leaves it) stands
// for no character: it is left out and every digit stays. No NUL byte of a
// text variable or of the picture reaches the result either.
TEST(FormatFloat, CodeZeroSeparatorsAndNulBytesAreLeftOut) {
    LoadDefaultFormatSettings();
    ThousandSeparator = 0;
    DecimalSeparator = 0;
    CurrencyString = "";
    // The calls run while the array is being filled, so they see the separators cleared above and
    // not the currency symbol set below. With no decimal mark, 1234567.5 at two places simply
    // becomes 1234567 followed by 50.
    const struct {
        std::string text, expected;
    } cases[] = {
        {FormatFloat("#,##0.00", 1234567.5), "123456750"},
        {FormatFloat("0.00E+00", 1234.5), "123E+03"},
        {FormatFloat("#,##0.##;(#,##0.##)", -1234.25), "(123425)"},
        {FloatToStrF(1234567.5, ffNumber, 15, 2), "123456750"},
        {FloatToStrF(1234567.5, ffFixed, 15, 2), "123456750"},
        {FloatToStrF(1234.5, ffGeneral, 15, 0), "12345"},
        {FloatToStrF(1234.5, ffExponent, 5, 2), "12345E+03"},
        {FloatToStrF(-1234567.5, ffCurrency, 15, 2), "(123456750)"},
        {FloatToStr(0.5), "05"},
        {FormatFloat(std::string("0\0.0\0", 6), 1.5), "15"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
    // The explicit length of 5 is needed: a plain C string would end at the leading NUL. It covers
    // two NULs and the three bytes of the euro sign.
    CurrencyString = std::string("\0\xE2\x82\xAC\0", 5);
    EXPECT_EQ(FloatToStrF(5, ffCurrency, 15, 0), "\xE2\x82\xAC" "5");
}

struct FloatCase {
    double value;
    TFloatFormat format;
    // precision counts significant digits. digits counts places after the point for ffFixed,
    // ffNumber and ffCurrency, but is the minimum exponent width for ffExponent and ffGeneral:
    // 1.5e-7 with 3 gives 1.5E-007.
    int precision, digits;
    const char* expected;
};

TEST(FloatToStrF, FormatsPrecisionAndDigits) {
    LoadDefaultFormatSettings();
    // Two roundings can follow each other: 1234.5678 at precision 4 is first 1235, and the two
    // places are then zeros. 1e20 has 21 integer digits, more than the 15 allowed, so even ffFixed
    // turns to the scientific form.
    const FloatCase cases[] = {
        {1234.5678, ffFixed, 8, 2, "1234.57"},
        {1234.5678, ffFixed, 4, 2, "1235.00"},  // precision rounds first
        {0.5, ffFixed, 15, 0, "1"},
        {-0.001, ffFixed, 15, 2, "0.00"},
        {-2.5, ffFixed, 15, 3, "-2.500"},
        {1e20, ffFixed, 15, 2, "1E20"},  // more integer digits than precision
        {1234567.5, ffNumber, 15, 1, "1,234,567.5"},
        {-999.999, ffNumber, 15, 2, "-1,000.00"},
        {1234.5678, ffExponent, 4, 2, "1.235E+03"},
        {1234.5678, ffExponent, 4, 0, "1.235E+3"},
        {0.000123, ffExponent, 3, 4, "1.23E-0004"},
        {-1234.5678, ffExponent, 1, 2, "-1E+03"},
        {0, ffExponent, 4, 2, "0.000E+00"},
        {1234.5678, ffGeneral, 6, 0, "1234.57"},
        {1234.5678, ffGeneral, 0, 0, "1E3"},  // precision below 1 acts as 1
        {1e20, ffGeneral, 15, 0, "1E20"},
        {1.5e-7, ffGeneral, 15, 3, "1.5E-007"},
        {kNaN, ffFixed, 15, 2, "NAN"},
        {-kInf, ffCurrency, 15, 2, "-INF"},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected)
            << c.value << " format " << c.format << " " << c.precision << "/" << c.digits;
}

TEST(FloatToStr, ShortestOfFixedAndScientific) {
    LoadDefaultFormatSettings();
    // FloatToStr keeps 15 significant digits and drops trailing zeros. A 15-digit integer is still
    // written out, while 1e15 has 16 digits and turns scientific; on the small side the change
    // lies between 0.0001 and 0.00001.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {-1.5, "-1.5"},
        {100, "100"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1234567.891, "1234567.891"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.5e-7, "-1.5E-7"},
        {1e100, "1E100"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(FloatToStr(value), expected) << value;
    UseGerman();
    EXPECT_EQ(FloatToStr(-1234.5), "-1234,5");
}

TEST(FloatToStrF, CurrencyLayouts) {
    LoadDefaultFormatSettings();
    CurrencyString = "€";
    // The index is the CurrencyFormat value: odd layouts put the symbol last, and 2 and 3 add a
    // space.
    const char* positive[4] = {"€1,234.50", "1,234.50€", "€ 1,234.50", "1,234.50 €"};
    for (int f = 0; f < 4; ++f) {
        CurrencyFormat = static_cast<uint8_t>(f);
        EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2), positive[f]) << f;
    }
    // The index is the NegCurrFormat value. Layouts 0, 4, 14 and 15 use parentheses instead of a
    // minus.
    const char* negative[16] = {"(€1,234.50)",  "-€1,234.50",   "€-1,234.50", "€1,234.50-",
                                "(1,234.50€)",  "-1,234.50€",   "1,234.50-€", "1,234.50€-",
                                "-1,234.50 €",  "-€ 1,234.50",  "1,234.50 €-", "€ 1,234.50-",
                                "€ -1,234.50",  "1,234.50- €",  "(€ 1,234.50)", "(1,234.50 €)"};
    for (int f = 0; f < 16; ++f) {
        NegCurrFormat = static_cast<uint8_t>(f);
        EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2), negative[f]) << f;
    }
    CurrencyFormat = 7;    // out of range: the first layout
    NegCurrFormat = 200;
    EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2), "€1,234.50");
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2), "(€1,234.50)");
    // Rounding comes before the choice of layout: -0.001 becomes zero and takes the positive
    // layout.
    EXPECT_EQ(FloatToStrF(-0.001, ffCurrency, 15, 2), "€0.00");

    // This also replaces the out-of-range layouts set above; the symbol now follows the amount.
    UseGerman();
    EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, CurrencyDecimals), "1.234,50 €");
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, CurrencyDecimals), "-1.234,50 €");
    CurrencyString = "$*";  // the layout's own placeholders in the symbol stand as written
    EXPECT_EQ(FloatToStrF(5, ffCurrency, 15, 0), "5 $*");
}

// ---------------------------------------------------------------------------
// Reading

TEST(StrToFloat, ReadsNumbers) {
    LoadDefaultFormatSettings();
    // Surrounding blanks and tabs are skipped, and digits may be missing on one side of the point.
    // A value too small for a double, such as 1e-400, reads as 0 and is no error.
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5},   {" -2.25 ", -2.25}, {"+3", 3},      {"1e3", 1000},  {"1.5E-2", 0.015},
        {".5", 0.5},    {"5.", 5},          {"0", 0},       {"007", 7},     {"1e-400", 0},
        {"\t42", 42},   {"1E+308", 1e308},  {"-0.0", -0.0},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(StrToFloat(text), expected) << text;
    UseGerman();
    EXPECT_EQ(StrToFloat("1,5"), 1.5);
    EXPECT_EQ(StrToFloat("-1234,5e1"), -12345);
}

TEST(StrToFloat, RejectsWhatIsNoNumber) {
    for (bool german : {false, true}) {
        if (german) UseGerman();
        else LoadDefaultFormatSettings();
        // The fourth text uses the other language's decimal separator. Thousand separators are
        // refused even where they would be grouped correctly, and so are overflow and the INF, nan
        // and hex forms that C's strtod accepts.
        for (const char* s : {"", " ", "abc", german ? "1.5" : "1,5", "1.2.3", "1,2,3", "1e", "1e+", "--1", "1 2",
                              ".", ",", "e5", "1e999", "-1e999", "INF", "nan", "0x10", "1,234.5", "$5"})
            ExpectRefused<double>(s, TryStrToFloat, StrToFloat, " ist kein gültiger Gleitkommawert");
    }
}

TEST(StrToFloat, RoundTripsWithTheFormatters) {
    for (bool german : {false, true}) {
        if (german) UseGerman();
        else LoadDefaultFormatSettings();
        // The list includes both ends of the range, the smallest subnormal 5e-324 and the largest
        // double.
        for (double v : {0.1, 1.0 / 3, -1234.5678, 1e-10, 6.02214076e23, 123456789012345.0, 5e-324,
                         std::numeric_limits<double>::max()}) {
            // Seventeen significant digits name every double exactly.
            EXPECT_EQ(StrToFloat(FloatToStrF(v, ffGeneral, 17, 0)), v) << FloatToStrF(v, ffGeneral, 17, 0);
        }
        // Fifteen digits need not restore the same double, as 1/3 shows, so texts are compared
        // here instead of values. The largest double is left out because its text does not read
        // back.
        for (double v : {0.1, 1.0 / 3, -1234.5678, 1e-10, 6.02214076e23, 123456789012345.0}) {
            const std::string shown = FloatToStr(v);
            EXPECT_EQ(FloatToStr(StrToFloat(shown)), shown);
        }
        // Fifteen digits round the largest double up, beyond the type's range.
        EXPECT_THROW(StrToFloat(FloatToStr(std::numeric_limits<double>::max())), EConvertError);
        EXPECT_EQ(StrToFloat(FloatToStrF(-1234.5, ffFixed, 15, 2)), -1234.5);
        EXPECT_EQ(StrToFloat(FloatToStrF(6.25e-5, ffExponent, 5, 2)), 6.25e-5);
    }
}

}  // namespace
