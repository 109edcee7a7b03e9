// The second form: shown modally by WINbtn, translated by its own LANX1 into
// the language of DEVUDUDU.INI, message string 2, closed with modal result 2.
#include <functional>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "FormatSettings.h"
#include "IniFiles.h"

using namespace lanx;
using lanx::test::DemoTest;
using lanx::test::Expanded;
using lanx::test::kSuffix;

namespace {

// What one showing of the second form saw.
struct TSeen {
    int Shown = 0;
    bool IsForm2 = false;           // the form shown is the one in Form2
    bool OwnedByForm1 = false;
    bool OwnTables = false;         // its LANX1 is not the main form's
    TModalResult Result = mrNone;   // ModalResult right after the closing action
};

class SecondForm : public DemoTest {
protected:
    // Presses WINbtn; while the second form is shown runs `inside` on it,
    // then closes it with `close`.
    TSeen OpenSecondForm(const std::function<void(TForm2&)>& inside,
                         const std::function<void(TForm2&)>& close = [](TForm2& f) { f.CLOSEbtn->Click(); }) {
        TSeen seen;
        Backend.OnShowModal = [&](TForm& shown) {
            auto& form = dynamic_cast<TForm2&>(shown);
            ++seen.Shown;
            seen.IsForm2 = Form2 == &form;
            seen.OwnedByForm1 = form.Owner() == Form1;
            seen.OwnTables = form.LANX1 != Form1->LANX1;
            inside(form);
            close(form);
            seen.Result = form.ModalResult();
        };
        Event([&] { Form1->WINbtn->Click(); });
        Backend.OnShowModal = nullptr;
        return seen;
    }
};

// Each press shows a new form in the language chosen last on the main form:
// its caption row (no suffix: its LANX1 has no handlers), its buttons
// (sharing their rows with the main form's), message string 2 of its own
// component; the form is freed when it closes.
TEST_F(SecondForm, ShowsTheLanguageChosenOnTheMainForm) {
    TForm1& form = Start();
    const int components = form.ComponentCount();
    for (const char* display : {"Français", "English (US)", "Español", "Deutsch"}) {
        SCOPED_TRACE(display);
        Choose(display);
        Backend.Messages.clear();
        const TSeen seen = OpenSecondForm([&](TForm2& f) {
            ExpectTranslated(f, display, "");
            Event([&] { f.STRINGbtn->Click(); });
        });
        EXPECT_EQ(seen.Shown, 1);
        EXPECT_TRUE(seen.IsForm2);
        EXPECT_TRUE(seen.OwnedByForm1);
        EXPECT_TRUE(seen.OwnTables);
        EXPECT_EQ(seen.Result, mrCancel);
        ASSERT_EQ(Backend.Messages.size(), 1u);
        EXPECT_EQ(Backend.Messages[0].Text, Expanded(StoredString(display, 2)));
        EXPECT_EQ(Backend.Messages[0].Type, mtInformation);
        EXPECT_EQ(Backend.Messages[0].Title, "Information");
        EXPECT_EQ(Form2, nullptr);
        EXPECT_EQ(form.ComponentCount(), components);   // freed
    }
}

// CLOSEbtn is of the close kind: it closes the form (modal result 2)
// without running CLOSEbtnClick (which would give 1); the window's close
// command gives 2 as well.
TEST_F(SecondForm, ClosesWithModalResult2) {
    Start();
    const std::vector<std::pair<const char*, std::function<void(TForm2&)>>> closers{
        {"CLOSEbtn", [](TForm2& f) { f.CLOSEbtn->Click(); }},
        {"window close", [](TForm2& f) { f.Close(); }},
    };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        EXPECT_EQ(OpenSecondForm([](TForm2&) {}, close).Result, mrCancel);
    }
    EXPECT_TRUE(Shown(true).empty());
}

TEST_F(SecondForm, MissingMessageStringShowsAnEmptyBox) {
    Query("DELETE FROM \"LANXS.DB\" WHERE SID = 2 AND LID = (SELECT LID FROM \"LANXL.DB\" WHERE LDisplay = ?)",
          {"Deutsch"});
    Start();
    OpenSecondForm([&](TForm2& f) { Event([&] { f.STRINGbtn->Click(); }); });
    EXPECT_EQ(Shown(false), (std::vector<std::string>{""}));
    EXPECT_TRUE(Shown(true).empty());
}

// Without its row CLOSEbtn keeps the caption stored before its kind, while
// the main form's, stored without one, takes the kind's caption; both have
// the kind's glyph.
TEST_F(SecondForm, CloseButtonWithoutTranslationKeepsItsStoredCaption) {
    DeleteCaptionRow("Deutsch", "TBitBtn", "CLOSEbtn");
    TForm1& form = Start();
    EXPECT_EQ(form.CLOSEbtn->Caption(), "&Schließen");
    EXPECT_TRUE(*form.CLOSEbtn->Glyph() == TBitBtn::KindGlyph(bkClose));
    OpenSecondForm([](TForm2& f) {
        EXPECT_EQ(f.CLOSEbtn->Caption(), "CLOSEbtn");
        EXPECT_EQ(f.CLOSEbtn->Kind(), bkClose);
        EXPECT_TRUE(*f.CLOSEbtn->Glyph() == TBitBtn::KindGlyph(bkClose));
        EXPECT_EQ(f.STRINGbtn->Caption(), "Meldungen");
    });
}

// The second form reads DEVUDUDU.INI when it is created, whatever the main
// form's list shows, and applies that language's locale to the whole
// program; a name that no row has gives it the first language.
TEST_F(SecondForm, FollowsTheIniFileAndAppliesItsLocale) {
    TForm1& form = Start();   // Deutsch, nothing selected
    SetIniValue("LANXLang", "Français");
    OpenSecondForm([](TForm2& f) { EXPECT_EQ(f.Caption(), "Deuxième fenêtre"); });
    EXPECT_EQ(LongDateFormat, "dddd d mmmm yyyy");
    EXPECT_EQ(LongMonthNames[1], "janvier");
    EXPECT_EQ(form.Panel1->Caption(), "Montag, 17. Januar 1994");   // not redrawn
    EXPECT_EQ(form.Caption(), "Übersetzungsdemo" + kSuffix);
    EXPECT_EQ(form.LANGlb->ItemIndex(), -1);
    form.Table1->Next();
    EXPECT_EQ(form.Panel1->Caption(), "jeudi 9 novembre 1989");     // the shared formats

    SetIniValue("LANXLang", "Klingon");
    OpenSecondForm([](TForm2& f) { EXPECT_EQ(f.Caption(), "Zweites Fenster"); });
    EXPECT_EQ(LongDateFormat, "dddd, d. mmmm yyyy");
}

// When its LANX1 cannot open its tables the error reaches the default
// handler, the second form is not shown and the main form goes on.
TEST_F(SecondForm, TablesThatCannotBeOpenedShowTheErrorAndNoForm) {
    TForm1& form = Start();
    const int components = form.ComponentCount();
    const std::string aliases = Dir.File("broken-aliases.ini");
    {
        TIniFile ini(aliases);
        ini.WriteString("DEVUDUDU", "PATH", "missing.db");
    }
    setenv("LANX_ALIAS_FILE", aliases.c_str(), 1);
    const TSeen seen = OpenSecondForm([](TForm2&) {});
    EXPECT_EQ(seen.Shown, 0);
    ASSERT_EQ(Shown(true).size(), 1u);
    EXPECT_NE(Shown(true)[0].find("missing.db"), std::string::npos) << Shown(true)[0];
    EXPECT_EQ(Form2, nullptr);
    EXPECT_EQ(form.ComponentCount(), components);
    Choose("English (US)");   // the main form's tables stay open
    EXPECT_EQ(form.Caption(), "Translation demo" + kSuffix);
}

}  // namespace
