/*
 * Pins down the text helpers of SysUtils.h by fixed examples: cutting and counting UTF-8 by code
 * point, single-character conversion, comparison, trimming, formatting, integer parsing and UTF-8
 * validation. The two integer parsers run as parameterized suites over tables of one shared case
 * struct, and their tables differ on purpose, since the parsers accept different notations. The
 * tests share no mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "SysUtils.h"

using namespace lanx;

TEST(CutChars, CountsCodePointsAndNeverSplitsOne) {
    // "Über" is 4 characters in 5 bytes.
    EXPECT_EQ(CutChars("Über", 1), "Ü");
    EXPECT_EQ(CutChars("Über", 2), "Üb");
    EXPECT_EQ(CutChars("Über", 10), "Über");
    EXPECT_EQ(CutChars("Über", 0), "");
    EXPECT_EQ(Utf8Length("Über"), 4);
    // A 4-byte character stays whole.
    EXPECT_EQ(CutChars("a\xF0\x9F\x98\x80z", 2), "a\xF0\x9F\x98\x80");
    // 255 two-byte characters cut to 255 keep all 510 bytes; 256 lose the last.
    std::string s;
    for (int i = 0; i < 256; ++i) s += "é";
    EXPECT_EQ(CutChars(s, 255).size(), 510u);
    EXPECT_EQ(Utf8Length(CutChars(s, 255)), 255);
}

TEST(CutChars, MalformedBytesCountAsOneCharacterEach) {
    // The literal is split after \xC3 because a hex escape would swallow the following A as
    // another digit. Counted are C3, A, FF, E2 and 82, which makes 5.
    const std::string bad = "\xC3" "A\xFF\xE2\x82";  // truncated sequences and a stray byte
    EXPECT_EQ(Utf8Length(bad), 5);
    EXPECT_EQ(CutChars(bad, 2), "\xC3" "A");
    // The start position counts from zero and in characters: G is 0, r is 1, so 2 characters from
    // position 2 are ü and ß.
    EXPECT_EQ(CopyChars("Grüße", 2, 2), "üß");
}

TEST(FirstChar, GivesTheCodePointOrZero) {
    EXPECT_EQ(FirstChar(""), U'\0');
    EXPECT_EQ(FirstChar(".,"), U'.');
    EXPECT_EQ(FirstChar("\xC2\xA0x"), U'\u00A0');
    EXPECT_EQ(CharToUtf8(U'\u00A0'), "\xC2\xA0");
    // Code point zero gives a string holding one NUL byte, not an empty one; a plain literal would
    // end at the NUL and compare as empty.
    EXPECT_EQ(CharToUtf8(0), std::string(1, '\0'));
}

TEST(Text, CaseInsensitiveComparisonIsAsciiOnly) {
    EXPECT_TRUE(SameText("LANXLang", "lanxlang"));
    EXPECT_FALSE(SameText("Ä", "ä"));
    // A bytewise comparison would put 'a' (97) after 'A' (65), so a negative result shows that
    // case is folded before c and D decide.
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_EQ(Trim("  a b \t"), "a b");
    EXPECT_EQ(Format("Feld '%s' nicht gefunden", {"LID"}), "Feld 'LID' nicht gefunden");
    EXPECT_EQ(Format("%s und %d, 100%%", {"a", "7"}), "a und 7, 100%");
}

// One row of a parser table; value has no meaning when ok is false.
struct IntCase {
    const char* text;
    bool ok;
    int32_t value;
};

class StrToIntCases : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntCases, ConvertsOrRaises) {
    const IntCase& c = GetParam();
    if (c.ok) {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    } else {
        // The error is caught by hand, as its message must quote the input unchanged, blanks
        // included.
        try {
            StrToInt(c.text);
            FAIL() << "no error for '" << c.text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + c.text + "' ist kein gültiger Integerwert");
        }
    }
}

// Hexadecimal after $ fills all 32 bits, so $FFFFFFFF wraps to -1, while decimal 2147483648 is out
// of range. Leading blanks pass, trailing ones do not. Tests are named by index because the texts
// hold characters that test names may not contain.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntCases,
    ::testing::Values(IntCase{"12", true, 12}, IntCase{"  -7", true, -7}, IntCase{"+5", true, 5},
                      IntCase{"\t007", true, 7}, IntCase{"2147483647", true, 2147483647},
                      IntCase{"-2147483648", true, INT32_MIN}, IntCase{"$1F", true, 31}, IntCase{" $1f", true, 31},
                      IntCase{"$FFFFFFFF", true, -1}, IntCase{"$80000000", true, INT32_MIN},
                      IntCase{"2147483648", false, 0}, IntCase{"-2147483649", false, 0},
                      IntCase{"$100000000", false, 0}, IntCase{"", false, 0}, IntCase{" ", false, 0},
                      IntCase{"12 ", false, 0}, IntCase{"1.5", false, 0}, IntCase{"abc", false, 0},
                      IntCase{"$", false, 0}, IntCase{"-", false, 0}, IntCase{"$1G", false, 0},
                      IntCase{"0x1f", false, 0}, IntCase{"0X1F", false, 0}, IntCase{"-$10", false, 0},
                      IntCase{"$-10", false, 0}, IntCase{"- 5", false, 0},
                      IntCase{"99999999999999999999", false, 0}),
    [](const ::testing::TestParamInfo<IntCase>& info) { return "Case" + std::to_string(info.index); });

class ProfileIntCases : public ::testing::TestWithParam<IntCase> {};

TEST_P(ProfileIntCases, ReadsDecimalOrHexadecimalAfter0x) {
    const IntCase& c = GetParam();
    // No row expects 42, so finding it afterwards proves that a refused text left the variable
    // untouched.
    int32_t value = 42;
    EXPECT_EQ(TryProfileStrToInt(c.text, value), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(value, c.ok ? c.value : 42) << "'" << c.text << "'";
}

// Unlike StrToInt, this parser refuses $ and leading blanks. The range check goes by value, not
// digit count: 0x000000010 has nine digits and still gives 16.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProfileIntCases,
    ::testing::Values(IntCase{"12", true, 12}, IntCase{"-1", true, -1}, IntCase{"+5", true, 5},
                      IntCase{"007", true, 7}, IntCase{"0", true, 0}, IntCase{"-2147483648", true, INT32_MIN},
                      IntCase{"2147483647", true, INT32_MAX}, IntCase{"0x1F", true, 31}, IntCase{"0X1f", true, 31},
                      IntCase{"0x10", true, 16}, IntCase{"0xFFFFFFFF", true, -1}, IntCase{"0x000000010", true, 16},
                      IntCase{"$10", false, 0}, IntCase{"$1F", false, 0}, IntCase{"0x", false, 0},
                      IntCase{"0X", false, 0}, IntCase{"-0x10", false, 0}, IntCase{"+0x10", false, 0},
                      IntCase{"0x100000000", false, 0}, IntCase{"0x1G", false, 0}, IntCase{"2147483648", false, 0},
                      IntCase{"-2147483649", false, 0}, IntCase{" 5", false, 0}, IntCase{"5 ", false, 0},
                      IntCase{"", false, 0}, IntCase{"-", false, 0}, IntCase{"1.5", false, 0},
                      IntCase{"abc", false, 0}, IntCase{"x10", false, 0}),
    [](const ::testing::TestParamInfo<IntCase>& info) { return "Case" + std::to_string(info.index); });

TEST(IsValidUtf8, AcceptsWellFormedTextOnly) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("Grüße \xF0\x9F\x98\x80"));
    EXPECT_TRUE(IsValidUtf8(std::string("a\0b", 3)));
    // In turn: a cut-off sequence, a byte UTF-8 never uses, an overlong slash, an encoded
    // surrogate (U+D800), a cut-off three-byte sequence and a lone continuation byte.
    for (const char* bad : {"\xC3", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "a\x80"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
    // A surrogate, or a value above 0x10FFFF, has no UTF-8 form and becomes the replacement
    // character U+FFFD.
    EXPECT_EQ(CharToUtf8(0xDFFF), "\xEF\xBF\xBD");
    EXPECT_EQ(CharToUtf8(0x110000), "\xEF\xBF\xBD");
}
