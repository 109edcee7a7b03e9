// The form descriptions: components in stream order with their places,
// stored texts, settings and events, the menu, the dialogs and the glyph.
#include <set>
#include <string>
#include <vector>

#include "DemoFixture.h"

using namespace lanx;
using lanx::test::DemoTest;

namespace {

// SetUp runs before a test calls Start, so the forms load with the caption table already empty.
class Descriptions : public DemoTest {
protected:
    // The forms with no caption rows at all: they show what they store.
    void SetUp() override { Sql("DELETE FROM \"LANXC.DB\""); }

    // Follows the owner's own component order. Menu items appear beside their menu, since the form
    // owns them whatever menu they hang in.
    static std::vector<std::string> ComponentList(const TComponent& owner) {
        std::vector<std::string> list;
        for (int i = 0; i < owner.ComponentCount(); ++i)
            list.push_back(owner.Components(i)->ClassName() + " " + owner.Components(i)->Name());
        return list;
    }
    // Needs Start first, because Form1 becomes the owner. Each call makes another form, which
    // Form1 frees along with its other components.
    TForm2& SecondForm() { return *new TForm2(Form1); }
};

TEST_F(Descriptions, ComponentsStandInStreamOrder) {
    TForm1& form = Start();
    // Compared before SecondForm is called: that form is owned by Form1 and would join this list
    // as one more component.
    EXPECT_EQ(ComponentList(form),
              (std::vector<std::string>{"TLabel LANGlbl", "TButton STRINGbtn", "TListBox LANGlb", "TDBGrid DBGrid1",
                                        "TBitBtn WINbtn", "TBitBtn CLOSEbtn", "TPanel Panel1", "TPanel VENDORpnl",
                                        "TTable Table1", "TDataSource DataSource1", "TLANX LANX1",
                                        "TMainMenu MainMenu1", "TMenuItem Datei1", "TMenuItem Import1",
                                        "TMenuItem Export1", "TMenuItem N1", "TMenuItem Beenden1",
                                        "TMenuItem Hilfe1", "TMenuItem Info1", "TSaveDialog SaveDialog1",
                                        "TOpenDialog OpenDialog1"}));
    EXPECT_EQ(ComponentList(SecondForm()),
              (std::vector<std::string>{"TButton STRINGbtn", "TBitBtn CLOSEbtn", "TLANX LANX1"}));
}

struct Place {
    const char* Name;
    int Left, Top, Width, Height, TabOrder;   // TabOrder -1: no windowed control
};

TEST_F(Descriptions, ControlsStandAtTheirPlaces) {
    TForm1& form = Start();
    TForm2& second = SecondForm();
    // The tab order differs from the stream order: on the main form Panel1 comes first with 0,
    // then LANGlb, WINbtn, STRINGbtn, the grid, CLOSEbtn and VENDORpnl, 0 to 6 without a gap.
    const std::vector<std::pair<TForm*, std::vector<Place>>> forms{
        {&form,
         {{"LANGlbl", 8, 8, 53, 16, -1},
          {"STRINGbtn", 200, 56, 89, 33, 3},
          {"LANGlb", 8, 32, 89, 57, 1},
          {"DBGrid1", 8, 96, 489, 113, 4},
          {"WINbtn", 104, 56, 89, 33, 2},
          {"CLOSEbtn", 400, 8, 97, 33, 5},
          {"Panel1", 296, 56, 201, 33, 0},
          {"VENDORpnl", 8, 216, 489, 25, 6}}},
        {&second, {{"STRINGbtn", 16, 16, 89, 33, 0}, {"CLOSEbtn", 112, 16, 97, 33, 1}}},
    };
    for (const auto& [owner, places] : forms) {
        for (const Place& p : places) {
            SCOPED_TRACE(p.Name);
            // A missing name, or a component that is no control, gives null here, and the
            // assertion ends the test before the pointer is used.
            auto* c = dynamic_cast<TControl*>(owner->FindComponent(p.Name));
            ASSERT_NE(c, nullptr);
            // The listed controls sit directly on their form, none inside a panel, so Left and Top
            // count from the form's client area.
            EXPECT_EQ(c->Parent(), owner);
            EXPECT_EQ((std::vector<int>{c->Left(), c->Top(), c->Width(), c->Height()}),
                      (std::vector<int>{p.Left, p.Top, p.Width, p.Height}));
            // A label is a TControl but no TWinControl, so the -1 given for LANGlbl is never
            // compared.
            if (auto* w = dynamic_cast<TWinControl*>(c)) {
                EXPECT_EQ(w->TabOrder(), p.TabOrder);
            }
        }
    }
    // The main form's stored size is its outer size: the sizeable frame,
    // the caption bar and the menu bar take their part. The status panel's
    // bottom edge (241) leaves a margin of 8 in the client area.
    EXPECT_EQ((std::vector<int>{form.Left(), form.Top(), form.Width(), form.Height()}),
              (std::vector<int>{180, 131, 517, 295}));
    // The width loses 517 - 509 = 8, a frame of 4 on each side. The height loses 295 - 249 = 46: 8
    // for the frame and 38 for the caption bar and the menu bar together.
    EXPECT_EQ((std::vector<int>{form.ClientWidth(), form.ClientHeight()}), (std::vector<int>{509, 249}));
    // The second form stores its client area; the dialog frame and the
    // caption bar come around it.
    EXPECT_EQ((std::vector<int>{second.Left(), second.Top(), second.ClientWidth(), second.ClientHeight()}),
              (std::vector<int>{110, 156, 217, 57}));
    // Here the sum runs the other way: 217 + 6 = 223 for a frame of 3 on each side, and 57 + 6 +
    // 19 = 82 with the caption bar. There is no menu bar to add.
    EXPECT_EQ((std::vector<int>{second.Width(), second.Height()}), (std::vector<int>{223, 82}));
}

TEST_F(Descriptions, FormsHaveTheirFrameFontAndHints) {
    TForm1& form = Start();
    TForm2& second = SecondForm();
    // The casts give both entries the one type that the braced list needs.
    for (TForm* f : {static_cast<TForm*>(&form), static_cast<TForm*>(&second)}) {
        SCOPED_TRACE(f->Name());
        EXPECT_EQ(f->Font()->Name(), "System");
        // A negative height measures the characters without their internal leading; at 96 pixels
        // per inch, 13 pixels are 13 * 72 / 96 = 9.75, a 10 point font.
        EXPECT_EQ(f->Font()->Height(), -13);
        EXPECT_EQ(f->Font()->Color(), clWindowText);
        EXPECT_TRUE(f->Font()->Style() == TFontStyles{});
        EXPECT_EQ(f->PixelsPerInch(), 96);
        EXPECT_EQ(f->TextHeight(), 16);
        EXPECT_TRUE(f->ShowHint());
    }
    EXPECT_EQ(form.Menu(), form.MainMenu1);
    EXPECT_EQ(form.BorderStyle(), bsSizeable);
    EXPECT_EQ(second.BorderStyle(), bsDialog);
    EXPECT_TRUE(second.BorderIcons() == TBorderIcons{biSystemMenu});
    EXPECT_EQ(second.Menu(), nullptr);
    // Compares the contents of the two fonts, not their addresses, so the grid may keep a font
    // object of its own.
    EXPECT_TRUE(*form.DBGrid1->TitleFont() == *form.Font());
}

// With no caption row for anything, every component shows the text the
// description stores (a close-kind button without one the kind's caption).
TEST_F(Descriptions, StoredTexts) {
    TForm1& form = Start();
    TForm2& second = SecondForm();
    // Each pair holds the text shown and the text expected. Both close buttons are of kind
    // bkClose, but only the main form's takes the kind's "&Schließen"; the second form's stored
    // "CLOSEbtn" wins over it.
    const std::vector<std::pair<std::string, std::string>> texts{
        {form.Caption(), "Form1"},          {form.LANGlbl->Caption(), "Sprache"},
        {form.STRINGbtn->Caption(), "Meldungen"}, {form.WINbtn->Caption(), "Fenster"},
        {form.CLOSEbtn->Caption(), "&Schließen"}, {form.VENDORpnl->Caption(), ""},
        {form.Datei1->Caption(), "Datei"},  {form.Import1->Caption(), "Import..."},
        {form.Export1->Caption(), "Export...."}, {form.N1->Caption(), "-"},
        {form.Beenden1->Caption(), "Beenden"}, {form.Hilfe1->Caption(), "Hilfe"},
        {form.Info1->Caption(), "Über..."}, {form.SaveDialog1->Title(), ""},
        {form.OpenDialog1->Title(), ""},    {second.Caption(), "Form2"},
        {second.STRINGbtn->Caption(), "Meldungen"}, {second.CLOSEbtn->Caption(), "CLOSEbtn"},
    };
    for (const auto& [shown, stored] : texts) EXPECT_EQ(shown, stored);
    // The literals above depend on the encoding in which the compiler reads this source; the two
    // escaped bytes do not. substr counts bytes, and "Ü" takes two of them.
    EXPECT_EQ(form.Info1->Caption().substr(0, 2), "\xC3\x9C");   // "Ü" in UTF-8
    for (TControl* c : {static_cast<TControl*>(form.LANGlbl), static_cast<TControl*>(form.STRINGbtn),
                        static_cast<TControl*>(form.VENDORpnl), static_cast<TControl*>(second.STRINGbtn)})
        EXPECT_EQ(c->Hint(), "") << c->Name();
}

TEST_F(Descriptions, MenuHoldsTwoMenusWithoutShortcuts) {
    TForm1& form = Start();
    TMenuItem* bar = form.MainMenu1->Items();
    // The counts are asserted, not just expected, because the Items calls after them index up to
    // that count.
    ASSERT_EQ(bar->Count(), 2);
    EXPECT_EQ(bar->Items(0), form.Datei1);
    EXPECT_EQ(bar->Items(1), form.Hilfe1);
    ASSERT_EQ(form.Datei1->Count(), 4);
    EXPECT_EQ(form.Datei1->Items(0), form.Import1);
    EXPECT_EQ(form.Datei1->Items(1), form.Export1);
    EXPECT_EQ(form.Datei1->Items(2), form.N1);
    EXPECT_EQ(form.Datei1->Items(3), form.Beenden1);
    ASSERT_EQ(form.Hilfe1->Count(), 1);
    EXPECT_EQ(form.Hilfe1->Items(0), form.Info1);
    // Follows from the caption "-", which makes a menu item a separator.
    EXPECT_TRUE(form.N1->IsLine());
    for (TMenuItem* item : {form.Datei1, form.Import1, form.Export1, form.N1, form.Beenden1, form.Hilfe1, form.Info1}) {
        EXPECT_EQ(item->ShortCut(), 0) << item->Name();
        // Without "&" in the caption an item has no underlined access letter either.
        EXPECT_EQ(item->Caption().find('&'), std::string::npos) << item->Name();
    }
}

TEST_F(Descriptions, ComponentSettings) {
    TForm1& form = Start();
    TForm2& second = SecondForm();
    // Start alone has to leave the table open; the test makes no call to open it. The alias
    // DEVUDUDU leads to the fixture's copy of the database.
    EXPECT_TRUE(form.Table1->Active());
    EXPECT_EQ(form.Table1->DatabaseName(), "DEVUDUDU");
    EXPECT_EQ(form.Table1->TableName(), "DEMO.DB");
    EXPECT_EQ(form.DataSource1->DataSet(), form.Table1);
    EXPECT_EQ(form.DBGrid1->DataSource(), form.DataSource1);
    EXPECT_EQ(form.LANGlb->ItemHeight(), 16);
    EXPECT_FALSE(form.LANGlb->Sorted());
    EXPECT_EQ(form.VENDORpnl->BevelOuter(), bvLowered);
    EXPECT_EQ(form.Panel1->BevelOuter(), bvRaised);
    EXPECT_EQ(form.WINbtn->Kind(), bkCustom);
    EXPECT_EQ(form.CLOSEbtn->Kind(), bkClose);
    EXPECT_EQ(second.CLOSEbtn->Kind(), bkClose);
    // TSaveDialog derives from TOpenDialog, so one loop can check both dialogs.
    for (TOpenDialog* d : {static_cast<TOpenDialog*>(form.SaveDialog1), form.OpenDialog1}) {
        // The parts pair up as description and pattern, which makes two filters, "*.txt" and
        // "*.*", each described by its own pattern.
        EXPECT_EQ(d->Filter(), "*.txt|*.txt|*.*|*.*");
        EXPECT_EQ(d->DefaultExt(), "txt");
        EXPECT_EQ(d->FileName(), "");
        EXPECT_TRUE(d->Options() == TOpenOptions{});
    }
    for (TLANX* lanx : {form.LANX1, second.LANX1}) {
        EXPECT_TRUE(lanx->AutoTranslate());
        EXPECT_EQ(lanx->DatabaseName(), "DEVUDUDU");
        EXPECT_EQ(lanx->TableType(), ttDefault);
        EXPECT_EQ(lanx->TableExtention(), "DB");
        EXPECT_EQ(lanx->IniName(), "DEVUDUDU.INI");
        EXPECT_EQ(lanx->IniSection(), "LANX");
    }
    EXPECT_TRUE(form.LANX1->DataSetTranslate());
    // The second form owns no table, as its component list shows, and has the translation of data
    // sets off.
    EXPECT_FALSE(second.LANX1->DataSetTranslate());
}

// Which events the descriptions bind; the bound handlers are the ones their
// names say (Beenden and CLOSEbtn share CLOSEbtnClick).
TEST_F(Descriptions, EventsAreBoundToTheirHandlers) {
    TForm1& form = Start();
    TForm2& second = SecondForm();
    // An event tests as true once a handler is bound, so a single unbound one fails the whole
    // chain.
    EXPECT_TRUE(form.OnCreate() && form.STRINGbtn->OnClick() && form.LANGlb->OnDblClick() &&
                form.WINbtn->OnClick() && form.CLOSEbtn->OnClick() && form.DataSource1->OnDataChange() &&
                form.Import1->OnClick() && form.Export1->OnClick() && form.Beenden1->OnClick() &&
                form.Info1->OnClick());
    // Joined with || under EXPECT_FALSE, so one bound handler among them is enough to fail. Datei1
    // and Hilfe1 only open their submenus.
    EXPECT_FALSE(form.Datei1->OnClick() || form.N1->OnClick() || form.Hilfe1->OnClick() || form.LANGlbl->OnClick());
    EXPECT_TRUE(form.LANX1->OnTranslate() && form.LANX1->OnNotSupported());
    EXPECT_FALSE(form.LANX1->OnNotTranslate());
    EXPECT_FALSE(second.OnCreate() || second.LANX1->OnTranslate() || second.LANX1->OnNotSupported() ||
                 second.LANX1->OnNotTranslate());
    // Form2's CLOSEbtnClick ends the modal display with mrOk.
    second.CLOSEbtn->OnClick()(second.CLOSEbtn);
    EXPECT_EQ(second.ModalResult(), mrOk);
    // Drops what was shown before, so that Shown below returns the button's message alone.
    Backend.Messages.clear();
    second.STRINGbtn->OnClick()(second.STRINGbtn);
    // The expected text comes from the form's own LANX1, so the check holds in whatever language
    // is current.
    EXPECT_EQ(Shown(false), (std::vector<std::string>{second.LANX1->GetString(2)}));
    // The main form's CLOSEbtnClick closes it, which ends the application.
    form.CLOSEbtn->OnClick()(form.CLOSEbtn);
    // Stands last because the click before it ends the application that the other checks work
    // with.
    EXPECT_TRUE(App.Terminated());
}

// WINbtn's glyph: two 16 x 16 images, a white page with black lines on
// olive, and the same in grey and white for the disabled button.
TEST_F(Descriptions, WinButtonGlyph) {
    TForm1& form = Start();
    const TBitmap& glyph = *form.WINbtn->Glyph();
    // The size is asserted first because the loops below read columns 0 to 31 and rows 0 to 15.
    ASSERT_EQ(glyph.Width(), 32);
    ASSERT_EQ(glyph.Height(), 16);
    EXPECT_EQ(form.WINbtn->NumGlyphs(), 2);
    enum { black = 0x0, olive = 0x3, grey = 0x8, white = 0xF };
    std::set<int> enabled, disabled;
    int blackRuns = 0;
    for (int y = 0; y < 16; ++y) {
        int run = 0;
        for (int x = 0; x < 16; ++x) {
            // The left half is the picture of the enabled button, the right half that of the
            // disabled one, so the matching pixel lies 16 columns further on.
            const int a = glyph.Pixel(x, y), b = glyph.Pixel(x + 16, y);
            enabled.insert(a);
            disabled.insert(b);
            EXPECT_EQ(a == olive, b == olive) << x << "," << y;   // the same picture
            // Counts the black pixels in an unbroken row; run starts at 0 on each line, so a run
            // never carries over to the next.
            run = a == black ? run + 1 : 0;
            // A run passes 4 only once, so each counts once however long it is. Black in columns 5
            // to 10 is counted at x = 8, where x - 4 = 4 is the pixel just before it; that one
            // must be white, which leaves out lines that begin at the olive background.
            if (run == 4 && glyph.Pixel(x - 4, y) == white) ++blackRuns;   // a text line on the page
        }
    }
    // Row 15 is the bottom one, so this is the lower left pixel, whose colour a button glyph
    // treats as transparent.
    EXPECT_EQ(glyph.Pixel(0, 15), olive);
    EXPECT_TRUE(enabled.count(black) && enabled.count(white) && enabled.count(olive));
    // An exact set, unlike the check of the enabled half: black must not occur here at all.
    EXPECT_EQ(disabled, (std::set<int>{olive, grey, white}));
    EXPECT_GE(blackRuns, 3);
}

}  // namespace
