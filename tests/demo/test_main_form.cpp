// The main form: start-up, choosing languages, message boxes, the About box,
// debug mode, the date panel and the edge cases of the language list.
#include <ostream>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "FormatSettings.h"
#include "SysUtils.h"

using namespace lanx;
using lanx::test::DemoTest;
using lanx::test::Expanded;
using lanx::test::kSuffix;

namespace {

const std::vector<std::string> kLanguages{"Deutsch", "English (US)", "Español", "Français"};

using MainForm = DemoTest;

// ---------------------------------------------------------------------------
// Start-up

struct RememberedCase {
    const char* Name;
    const char* Ini;         // LANXLang in DEVUDUDU.INI; nullptr: no file
    int Selected;            // the list entry selected
    const char* Language;    // the language the form is shown in
    const char* Date;        // what the date panel shows
};

void PrintTo(const RememberedCase& c, std::ostream* os) { *os << c.Name; }

class StartUp : public DemoTest, public ::testing::WithParamInterface<RememberedCase> {};

// The list is filled after LANX1 has translated the form, and selects the
// remembered name only when an entry equals it exactly; the component works
// with the first language in display-name order when no row has the name.
TEST_P(StartUp, ListsEveryLanguageAndSelectsTheRememberedOne) {
    const RememberedCase& c = GetParam();
    if (c.Ini) SetIniValue("LANXLang", c.Ini);
    TForm1& form = Start();
    EXPECT_EQ(ListEntries(), kLanguages);
    EXPECT_EQ(form.LANGlb->ItemIndex(), c.Selected);
    EXPECT_EQ(form.LANX1->GetLanguage(), c.Ini ? c.Ini : "");
    ExpectTranslated(form, c.Language, kSuffix);
    EXPECT_EQ(form.Panel1->Caption(), c.Date);
    EXPECT_TRUE(Backend.Messages.empty());
    if (!c.Ini) {
        EXPECT_EQ(IniValue("LANXLang"), "<missing>");   // nothing is written at start
    }
}

INSTANTIATE_TEST_SUITE_P(
    Demo, StartUp,
    ::testing::Values(RememberedCase{"FirstStart", nullptr, -1, "Deutsch", "Montag, 17. Januar 1994"},
                      RememberedCase{"English", "English (US)", 1, "English (US)", "Monday, January 17, 1994"},
                      RememberedCase{"French", "Français", 3, "Français", "lundi 17 janvier 1994"},
                      // Found without regard to case, but not selected.
                      RememberedCase{"OtherCase", "english (us)", -1, "English (US)", "Monday, January 17, 1994"},
                      RememberedCase{"NoSuchLanguage", "Klingon", -1, "Deutsch", "Montag, 17. Januar 1994"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The table opens before LANX1 translates: the date panel first shows the
// date in the format of the start, and is redrawn in the language's format
// only because the walk changes the fields' display labels. Without caption
// rows for the fields nothing redraws it.
TEST_F(MainForm, DatePanelIsDrawnBeforeTheTranslation) {
    Sql("DELETE FROM \"LANXC.DB\" WHERE TID IN (SELECT TID FROM \"LANXT.DB\" WHERE TName LIKE '%Field')");
    TForm1& form = Start();
    EXPECT_EQ(LongDateFormat, "dddd, d. mmmm yyyy");                  // German applied
    EXPECT_EQ(form.Panel1->Caption(), "Monday, January 17, 1994");   // drawn before
    EXPECT_EQ(form.Caption(), "Übersetzungsdemo" + kSuffix);
    // The next notification with no field redraws it in the new format.
    form.Table1->Next();
    EXPECT_EQ(form.Panel1->Caption(), "Donnerstag, 9. November 1989");
}

TEST_F(MainForm, EmptyLanguagesTableGivesAnEmptyListAndTheStoredTexts) {
    Sql("DELETE FROM \"LANXC.DB\"; DELETE FROM \"LANXE.DB\"; DELETE FROM \"LANXL.DB\";");
    TForm1& form = Start();
    EXPECT_TRUE(ListEntries().empty());
    EXPECT_EQ(form.LANGlb->ItemIndex(), -1);
    EXPECT_EQ(form.Caption(), "Form1");
    EXPECT_EQ(form.LANGlbl->Caption(), "Sprache");
    EXPECT_EQ(form.VENDORpnl->Caption(), "");
    EXPECT_EQ(form.Panel1->Caption(), "Monday, January 17, 1994");
    EXPECT_TRUE(Backend.Messages.empty());
}

// ---------------------------------------------------------------------------
// Choosing a language

struct LanguageCase {
    const char* Display;
    const char* Caption;                 // Form1
    const char* Vendor;                  // VENDORpnl: Español has no row and keeps the one before
    const char* Date;                    // Panel1, the first record
    std::vector<std::string> Titles;     // the grid's column titles
    const char* Price;                   // 1799.00, record 3
    const char* Quantity;                // 1240, record 5
    const char* Available;               // false, record 2
    const char* DateCell;                // record 0
};

const std::vector<LanguageCase> kLanguageCases{
    {"Deutsch", "Übersetzungsdemo [1.1A00]", "LANX-Demo: Sprache Deutsch", "Montag, 17. Januar 1994",
     {"Artikel", "Menge", "Preis", "Lieferbar", "Datum"}, "1.799,00 €", "1.240", "nein", "17.01.1994"},
    {"English (US)", "Translation demo [1.1A00]", "LANX demo: language English (US)", "Monday, January 17, 1994",
     {"Item", "Quantity", "Price", "In stock", "Date"}, "$1,799.00", "1,240", "no", "01/17/1994"},
    {"Español", "Demostración de traducción [1.1A00]", "LANX demo: language English (US)",
     "lunes, 17 de enero de 1994", {"Artículo", "Cantidad", "Precio", "Disponible", "Fecha"}, "1.799,00 €",
     "1.240", "no", "17/01/1994"},
    {"Français", "Démonstration de traduction [1.1A00]", "Démo LANX : langue française", "lundi 17 janvier 1994",
     {"Article", "Quantité", "Prix", "Disponible", "Date"}, "1 799,00 €", "1 240", "non", "17/01/1994"},
};

// A double-click on each language in turn translates the whole form at
// once: every caption row of the language reaches its component, the status
// panel through OnNotSupported, the date panel and the grid take the
// language's formats, the name is stored, and the message boxes follow.
TEST_F(MainForm, DoubleClickOnEachLanguageTranslatesTheForm) {
    TForm1& form = Start();
    for (const LanguageCase& c : kLanguageCases) {
        SCOPED_TRACE(c.Display);
        Choose(c.Display);
        EXPECT_EQ(form.LANGlb->ItemIndex(), form.LANGlb->Items()->IndexOf(c.Display));
        EXPECT_EQ(ListEntries(), kLanguages);   // not refilled
        EXPECT_EQ(form.Caption(), c.Caption);
        ExpectTranslated(form, c.Display, kSuffix);
        EXPECT_EQ(form.VENDORpnl->Caption(), c.Vendor);
        EXPECT_EQ(form.Panel1->Caption(), c.Date);
        std::vector<std::string> titles;
        for (int i = 0; i < form.DBGrid1->ColumnCount(); ++i) titles.push_back(form.DBGrid1->ColumnTitle(i));
        EXPECT_EQ(titles, c.Titles);
        EXPECT_EQ(form.DBGrid1->CellText(2, 3), c.Price);
        EXPECT_EQ(form.DBGrid1->CellText(1, 5), c.Quantity);
        EXPECT_EQ(form.DBGrid1->CellText(3, 2), c.Available);
        EXPECT_EQ(form.DBGrid1->CellText(4, 0), c.DateCell);
        EXPECT_EQ(IniValue("LANXLang"), c.Display);
        EXPECT_EQ(form.LANX1->GetLanguage(), c.Display);

        Backend.Messages.clear();
        Event([&] { form.STRINGbtn->Click(); });
        Event([&] { form.Info1->Click(); });
        EXPECT_EQ(Shown(false), (std::vector<std::string>{Expanded(StoredString(c.Display, 1)), "LANX 1.1A00 Demo"}));
        for (const auto& m : Backend.Messages) {
            EXPECT_EQ(m.Type, mtInformation);
            EXPECT_EQ(m.Title, "Information");
            EXPECT_TRUE(m.Buttons == TMsgDlgButtons{mbOK});
        }
    }
}

TEST_F(MainForm, ChoosingTheSameLanguageAgainKeepsASingleSuffix) {
    TForm1& form = Start();
    for (const char* display : {"English (US)", "English (US)", "Deutsch", "English (US)", "English (US)"})
        Choose(display);
    EXPECT_EQ(form.Caption(), "Translation demo" + kSuffix);
    EXPECT_TRUE(Shown(true).empty());
}

TEST_F(MainForm, DoubleClickWithoutSelectionShowsTheListIndexErrorAndChangesNothing) {
    TForm1& form = Start();   // first start: nothing selected
    ASSERT_EQ(form.LANGlb->ItemIndex(), -1);
    Event([&] { form.LANGlb->DblClick(); });
    EXPECT_EQ(Shown(true), (std::vector<std::string>{"Listenindex außerhalb des zulässigen Bereichs"}));
    EXPECT_EQ(IniValue("LANXLang"), "<missing>");
    EXPECT_EQ(form.LANX1->GetLanguage(), "");
    EXPECT_EQ(form.Caption(), "Übersetzungsdemo" + kSuffix);
    // The loop goes on: the next double-click works.
    Choose("Français");
    EXPECT_EQ(form.Caption(), "Démonstration de traduction" + kSuffix);
}

// VENDORpnl is translated by the program through OnNotSupported: empty until
// a language with a row for it comes, kept when one without a row follows.
TEST_F(MainForm, StatusPanelKeepsItsTextWhenALanguageHasNoRowForIt) {
    SetIniValue("LANXLang", "Español");
    TForm1& form = Start();
    EXPECT_EQ(form.VENDORpnl->Caption(), "");
    EXPECT_EQ(form.VENDORpnl->Hint(), "");
    Choose("Deutsch");
    EXPECT_EQ(form.VENDORpnl->Caption(), "LANX-Demo: Sprache Deutsch");
    EXPECT_EQ(form.VENDORpnl->Hint(), "Status|Vom Programm selbst übersetzt");
    Choose("Español");
    EXPECT_EQ(form.VENDORpnl->Caption(), "LANX-Demo: Sprache Deutsch");
    EXPECT_EQ(form.VENDORpnl->Hint(), "Status|Vom Programm selbst übersetzt");
    EXPECT_EQ(form.Panel1->Caption(), "lunes, 17 de enero de 1994");   // the date panel is no status panel
}

// Without a caption row for Form1 the suffix handler is not raised: the
// caption keeps what it had, or in debug mode takes the debug caption.
TEST_F(MainForm, NoCaptionRowForTheMainForm) {
    DeleteCaptionRow("English (US)", "TForm", "Form1");
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug mode" : "no debug mode");
        SetIniValue("DebugMode", debug ? "1" : "0");
        SetIniValue("LANXLang", "English (US)");
        TForm1& form = Start();
        EXPECT_EQ(form.Caption(), debug ? "*****" : "Form1");
        EXPECT_EQ(form.LANGlbl->Caption(), "Language");
        Choose("Deutsch");
        EXPECT_EQ(form.Caption(), "Übersetzungsdemo" + kSuffix);
        Choose("English (US)");
        EXPECT_EQ(form.Caption(), debug ? "*****" : "Übersetzungsdemo" + kSuffix);
        App.Reset();
    }
}

// One language leaves a few components untranslated; in debug mode they
// show the marks, the status panel through OnNotSupported.
TEST_F(MainForm, DebugModeMarksWhatALanguageLeavesUntranslated) {
    SetIniValue("DebugMode", "1");
    SetIniValue("LANXLang", "Español");
    TForm1& form = Start();
    const auto rows = CaptionRows("Español");
    int marked = 0;
    for (const auto& [type, name] : Translatable(form)) {
        bool hasRow = false;
        for (const auto& row : rows) hasRow = hasRow || (row.Type == type && row.Name == name);
        if (hasRow) continue;
        ExpectDebugTexts(form, type, name);
        ++marked;
    }
    EXPECT_GT(marked, 0);
    EXPECT_EQ(form.VENDORpnl->Caption(), "*****");
    EXPECT_EQ(form.VENDORpnl->Hint(), "*****|Not translated");
    ExpectTranslated(form, "Español", kSuffix);
    EXPECT_EQ(form.Panel1->Caption(), "lunes, 17 de enero de 1994");
    // A language with every row marks nothing of its own.
    Choose("Deutsch");
    ExpectTranslated(form, "Deutsch", kSuffix);
}

TEST_F(MainForm, MissingMessageStringShowsAnEmptyBox) {
    Query("DELETE FROM \"LANXS.DB\" WHERE SID = 1 AND LID = (SELECT LID FROM \"LANXL.DB\" WHERE LDisplay = ?)",
          {"Deutsch"});
    TForm1& form = Start();
    Event([&] { form.STRINGbtn->Click(); });
    EXPECT_EQ(Shown(false), (std::vector<std::string>{""}));
    EXPECT_TRUE(Shown(true).empty());
}

// The date panel shows the current record's date while the table is
// browsed; editing, inserting and single-field changes leave it alone.
TEST_F(MainForm, DatePanelFollowsTheRecordButNotTheEditing) {
    TForm1& form = Start();
    TTable& table = *form.Table1;
    table.Next();
    EXPECT_EQ(form.Panel1->Caption(), "Donnerstag, 9. November 1989");
    table.Edit();
    table.FieldByName("DateField")->SetAsDateTime(EncodeDate(2001, 1, 1));
    table.FieldByName("Name")->SetAsString("Drehstuhl");
    EXPECT_EQ(form.Panel1->Caption(), "Donnerstag, 9. November 1989");
    table.Post();
    EXPECT_EQ(form.Panel1->Caption(), "Montag, 1. Januar 2001");
    table.Append();
    EXPECT_EQ(form.Panel1->Caption(), "Montag, 1. Januar 2001");
    table.Cancel();
    table.Last();
    EXPECT_EQ(form.Panel1->Caption(), "Montag, 1. Mai 1995");
}

}  // namespace
