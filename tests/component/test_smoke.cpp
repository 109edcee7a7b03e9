/*
 * Takes one component through its main use: fill the tables, switch the language, then read back
 * the label, a message string, the language list and the result of an export. The rows must exist
 * before SetLanguage, because with AutoTranslate on that call has to translate the form; no walk
 * is started by hand.
 */
#include "LanxFixture.h"

#include "Forms.h"
#include "StdCtrls.h"

using namespace lanx;
using namespace lanx::test;

TEST_F(LanxTest, Smoke) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetName("Label1");
    label->SetCaption("x");
    auto* lanx = NewComponent(&form);
    lanx->SetAutoTranslate(true);
    ASSERT_EQ(lanx->AddLanguage("de", "DE", "Deutsch"), 0);
    ASSERT_EQ(lanx->AddLanguage("en", "US", "English"), 0);
    ASSERT_EQ(lanx->AddType("TLabel", 7), 0);
    ASSERT_EQ(lanx->AddName("Label1"), 0);
    ASSERT_EQ(lanx->AddCaption("English", "TLabel", "Label1", "Hello", "Hint|Long", false), 0);
    ASSERT_EQ(lanx->AddString(1, "English", "a\\nb", false), 0);
    ASSERT_TRUE(lanx->SetLanguage("english"));
    EXPECT_EQ(label->Caption(), "Hello");
    EXPECT_EQ(label->Hint(), "Hint|Long");
    // The stored text holds a backslash and an n; the lookup turns the pair into a carriage
    // return.
    EXPECT_EQ(lanx->GetString(1), "a\rb");
    EXPECT_EQ(lanx->GetLanguage(), "english");
    TStringList list;
    lanx->GetLanguageList(list);
    EXPECT_EQ(list.Text(), "Deutsch\nEnglish\n");
    EXPECT_EQ(lanx->ExportToFile("English", Dir.File("en.txt")), 0);
}
