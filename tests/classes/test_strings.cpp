/*
 * Exercises TStringList through its public calls: order and lookup, index checks, and change
 * events with line splitting. Each test fills a list of its own, so the tests share no state.
 */
#include <gtest/gtest.h>

#include "Classes.h"

using namespace lanx;

TEST(StringList, KeepsInsertionOrderUnlessSorted) {
    TStringList list;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("a"), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], "b");
    EXPECT_EQ(list.IndexOf("A"), 1);
    EXPECT_EQ(list.IndexOf("c"), -1);
    list.SetSorted(true);
    EXPECT_EQ(list[0], "a");
    // Sorting ignores case as well: a, b, B2. By character code "B2" would come first.
    EXPECT_EQ(list.Add("B2"), 2);
    list.Delete(0);
    EXPECT_EQ(list.Text(), "b\nB2\n");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, IndexOutOfRangeRaisesTheListIndexError) {
    TStringList list;
    list.Add("x");
    for (int bad : {-1, 1, 100}) {
        try {
            (void)list.Strings(bad);
            FAIL() << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "Listenindex außerhalb des zulässigen Bereichs");
        }
    }
    EXPECT_THROW(list.Delete(1), EListError);
    EXPECT_THROW(list.Insert(2, "y"), EListError);
    // An index equal to Count() is valid for Insert, where it appends, but not for Delete.
    EXPECT_NO_THROW(list.Insert(1, "y"));
}

TEST(StringList, ChangeEventOncePerUpdateBracket) {
    TStringList list;
    int changes = 0;
    list.SetOnChange([&](TObject*) { ++changes; });
    list.Add("a");
    EXPECT_EQ(changes, 1);
    list.BeginUpdate();
    list.Add("b");
    list.Add("c");
    list.EndUpdate();
    // One event from the first Add and one for the whole bracket.
    EXPECT_EQ(changes, 2);
    list.SetText("x\r\ny\nz");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], "x");
    EXPECT_EQ(list[2], "z");
    TStringList copy;
    copy.Assign(list);
    // Text() ends every line with LF, whatever line ends SetText was given.
    EXPECT_EQ(copy.Text(), "x\ny\nz\n");
}
