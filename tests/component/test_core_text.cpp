// Splitting texts: FirstPart / SecondPart at the first "|", Token by field
// number.
#include <gtest/gtest.h>

#include <string>

#include "LanxFixture.h"

using namespace lanx;
using namespace lanx::test;

namespace {

struct PartCase {
    std::string Text, First, Second;
};

struct TokenCase {
    std::string Text;
    char Delimiter;
    int16_t N;
    std::string Field;
};

}  // namespace

TEST(CoreTextSplitting, FirstAndSecondPartSplitAtTheFirstBar) {
    const PartCase cases[] = {
        {"a|b|c", "a", "b|c"},   // only the first bar counts
        {"|x", "", "x"},
        {"x|", "x", ""},
        {"|", "", ""},
        {"||", "", "|"},
        {"abc", "abc", "abc"},   // no bar: the whole text from both
        {"", "", ""},
        {"Größe|Maß|Ähre", "Größe", "Maß|Ähre"},
        {"ß", "ß", "ß"},
    };
    TTestLANX lanx(nullptr);
    for (const auto& c : cases) {
        std::string arg = c.Text;
        EXPECT_EQ(lanx.FirstPart(arg), c.First) << c.Text;
        EXPECT_EQ(lanx.SecondPart(arg), c.Second) << c.Text;
        EXPECT_EQ(arg, c.Text);  // the argument is left as it was
    }
}

TEST(CoreTextSplitting, TokenGivesFieldNOrTheLastField) {
    const TokenCase cases[] = {
        {"en_US", '_', 1, "en"},
        {"en_US", '_', 2, "US"},
        {"en_US", '_', 3, "US"},
        {"en_US", '_', 12, "US"},
        {"en_US", '_', 32767, "US"},
        {"en", '_', 1, "en"},
        {"en", '_', 2, "en"},
        {"en", '_', 7, "en"},
        {"a|b|", '|', 1, "a"},
        {"a|b|", '|', 2, "b"},
        {"a|b|", '|', 3, ""},    // a trailing delimiter makes an empty last field
        {"a|b|", '|', 4, ""},
        {"a||b", '|', 1, "a"},
        {"a||b", '|', 2, ""},
        {"a||b", '|', 3, "b"},
        {"a||b", '|', 4, "b"},
        {"", '|', 1, ""},
        {"", '|', 5, ""},
        {"|", '|', 1, ""},
        {"|", '|', 2, ""},
        {"a|b_c", '_', 1, "a|b"},   // only the given delimiter splits
        {"a|b_c", '|', 2, "b_c"},
        {"Jän|Feb|Mär", '|', 1, "Jän"},
        {"Jän|Feb|Mär", '|', 3, "Mär"},
        {"Jän|Feb|Mär", '|', 9, "Mär"},
        {"1|2|3|4|5|6|7|8|9|10|11|12|13", '|', 12, "12"},   // the scan stops at the N-th delimiter
        {"1|2|3|4|5|6|7|8|9|10|11|12|13", '|', 13, "13"},
    };
    TTestLANX lanx(nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(lanx.Token(c.N, c.Delimiter, c.Text), c.Field) << c.Text << " " << c.Delimiter << " " << c.N;
}
