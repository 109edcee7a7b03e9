// The classes that the translation component's class rules test: each exists
// and is registered, and a class-membership test matches exactly the rows the
// rules expect (the class's own row, and for a few classes one row more).
#include <gtest/gtest.h>

#include <map>

#include "ClassRules.h"
#include "Classes.h"
#include "Forms.h"

using namespace lanx;
using namespace lanx::test;

namespace {

// The rows whose class `cls` belongs to, among the rows of this library.
std::set<int> MatchedRows(const TClass& cls) {
    std::set<int> rows;
    for (const TRuleRow& r : RuleRows()) {
        if (r.DataAccess) continue;
        const TClass* rowClass = GetClass(r.ClassName);
        if (rowClass && cls.InheritsFrom(*rowClass)) rows.insert(r.Row);
    }
    return rows;
}

TEST(ClassRules, EveryClassOfTheRulesMatchesItsOwnRowAndTheExpectedOthers) {
    FormsClasses();
    std::map<std::string, std::set<int>> multi;
    for (const TMultiRow& m : MultiRowClasses()) multi[m.ClassName] = m.Rows;
    int checked = 0;
    for (const TRuleRow& r : RuleRows()) {
        if (r.DataAccess) continue;
        SCOPED_TRACE(r.ClassName);
        const TClass* cls = GetClass(r.ClassName);
        ASSERT_NE(cls, nullptr) << "not registered";
        EXPECT_EQ(cls->Name(), r.ClassName);
        EXPECT_TRUE(cls->CanCreate());
        const std::set<int> expected = multi.count(r.ClassName) ? multi[r.ClassName] : std::set<int>{r.Row};
        EXPECT_EQ(MatchedRows(*cls), expected);
        for (const std::string& p : r.Writes) EXPECT_NE(cls->FindProperty(p), nullptr) << p;
        ++checked;
    }
    EXPECT_EQ(checked, 40);
}

TEST(ClassRules, ComponentsOutsideTheRulesMatchNoRow) {
    FormsClasses();
    for (const char* name : {"TPanel", "TMainMenu", "TPopupMenu", "TTimer", "TPage", "TComboBox", "TApplication"}) {
        SCOPED_TRACE(name);
        const TClass* cls = GetClass(name);
        ASSERT_NE(cls, nullptr);
        EXPECT_TRUE(MatchedRows(*cls).empty());
    }
}

// Objects made from the registry answer the membership test as their classes do.
TEST(ClassRules, CreatedObjectsBelongToTheirRows) {
    TComponent owner(nullptr);
    TComponent* bitBtn = FindClass("TBitBtn").Create(&owner);
    TComponent* saveDialog = FindClass("TSaveDialog").Create(&owner);
    EXPECT_EQ(bitBtn->ClassName(), "TBitBtn");
    EXPECT_TRUE(bitBtn->InheritsFrom(FindClass("TButton")));
    EXPECT_FALSE(bitBtn->InheritsFrom(FindClass("TSpeedButton")));
    EXPECT_TRUE(saveDialog->InheritsFrom(FindClass("TOpenDialog")));
    EXPECT_FALSE(FindClass("TOpenDialog").InheritsFrom(FindClass("TSaveDialog")));
}

}  // namespace
