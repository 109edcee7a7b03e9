// Controls: bitmap buttons of the close kind, modal forms, list boxes, menus,
// file dialogs and the change notifications that backends rely on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Buttons.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "FormsTestSupport.h"
#include "Menus.h"
#include "StdCtrls.h"

using namespace lanx;
using lanx::test::FormsTest;

namespace {

// Drives forms and controls without a screen and checks what they then report about themselves.
// Forms are built from text descriptions, then clicked or changed through their properties. User
// input is arranged beforehand: the OnShowModal hook and posted tasks act while ShowModal runs,
// and queued answers serve a file dialog's Execute, so they must be in place before those calls.
// TDialogForm is the form for the closing tests; its counters show which handlers ran.
// TRecordingPeer stands in for a backend's view of a control and keeps the notifications in order.
const char* const DialogText = R"(
TDialogForm Form2 {
    BorderStyle: bsDialog
    OnCloseQuery: FormCloseQuery
    TButton OKbtn { Caption: "OK"  ModalResult: mrOk }
    TBitBtn CLOSEbtn {
        Caption: "CLOSEbtn"
        Kind: bkClose
        OnClick: CLOSEbtnClick
    }
})";


// A second form as the demo has one: a button, and a close button whose
// OnClick handler would set the modal result 1.
class TDialogForm : public TForm {
    LANX_CLASS(TDialogForm)
public:
    // Takes the owner alone, which is what App.CreateForm has to give; the description is then
    // DialogText.
    explicit TDialogForm(TComponent* owner) : TDialogForm(owner, DialogText) {}
    // ReadForm runs in the constructor body, after the member initializers below. Were the
    // description read any earlier, those initializers would set the button pointers back to
    // nullptr.
    TDialogForm(TComponent* owner, std::string_view description) : TForm(owner) { ReadForm(description); }
    // Filled by ReadForm through the registered field names. It stays nullptr when the description
    // has no such button, as with the form Other below.
    TButton* OKbtn = nullptr;
    TBitBtn* CLOSEbtn = nullptr;
    int CloseClicks = 0;
    int CloseQueries = 0;
    // Makes FormCloseQuery veto the close; tests switch it while the form is open.
    bool Refuse = false;
    // Sets mrOk on purpose, unlike the mrCancel of a close: if this handler ran by mistake, both
    // the counter and the modal result would show it.
    void CLOSEbtnClick(TObject*) {
        ++CloseClicks;
        SetModalResult(mrOk);
    }
    // Counts each query, refused or not. It only ever turns canClose to false and otherwise leaves
    // the caller's value alone.
    void FormCloseQuery(TObject*, bool& canClose) {
        ++CloseQueries;
        if (Refuse) canClose = false;
    }
};

// These strings are the link between description and class: a component or handler renamed in
// DialogText must be renamed here too, or ReadForm cannot match it to its member.
LANX_REGISTER(TDialogForm, TForm, b) {
    b.Field("OKbtn", &TDialogForm::OKbtn);
    b.Field("CLOSEbtn", &TDialogForm::CLOSEbtn);
    b.Method("CLOSEbtnClick", &TDialogForm::CLOSEbtnClick);
    b.Method("FormCloseQuery", &TDialogForm::FormCloseQuery);
}


// Gives each test its own Backend and App, so queued answers, hooks and the terminated state do
// not carry over from one test to the next.
class Controls : public FormsTest {};

// ---------------------------------------------------------------------------
// Bitmap buttons

struct TKindCase {
    // Names the case in the trace of a failure.
    const char* What;
    const char* Properties;   // of a TBitBtn in a description
    const char* Caption;
    TModalResult Result;
};

// Properties apply in the order they are written. With the caption first, the kind finds
// "CLOSEbtn" and leaves it; with the kind first, it puts in "&Schließen" and the later caption
// replaces that with "Zu". An empty caption counts as none.
TEST_F(Controls, KindGivesItsCaptionOnlyToAButtonWithoutOneWhileRead) {
    // The close kind carries mrNone because it closes the form itself; the OK and cancel kinds
    // work through their modal result. A custom kind brings neither caption nor result.
    const TKindCase cases[] = {
        {"kind alone", "Kind: bkClose", "&Schließen", mrNone},
        {"caption read before the kind", "Caption: \"CLOSEbtn\"\n Kind: bkClose", "CLOSEbtn", mrNone},
        {"caption read after the kind", "Kind: bkClose\n Caption: \"Zu\"", "Zu", mrNone},
        {"empty caption", "Caption: \"\"\n Kind: bkClose", "&Schließen", mrNone},
        {"OK kind", "Kind: bkOK", "OK", mrOk},
        {"cancel kind", "Kind: bkCancel", "Abbrechen", mrCancel},
        {"custom kind", "Kind: bkCustom", "", mrNone},
    };
    for (const TKindCase& c : cases) {
        SCOPED_TRACE(c.What);
        TForm form(nullptr, std::string("TForm F {\n TBitBtn B {\n ") + c.Properties + "\n }\n}");
        // The cast is unchecked, so the name and class here must agree with the description built
        // above.
        auto* b = static_cast<TBitBtn*>(form.FindComponent("B"));
        EXPECT_EQ(b->Caption(), c.Caption);
        EXPECT_EQ(b->ModalResult(), c.Result);
    }
    // At run time a kind always brings its caption.
    TBitBtn runtime(nullptr);
    runtime.SetCaption("Fenster");
    // "Fenster" is replaced although it is not empty, which is the difference from reading a
    // description.
    runtime.SetKind(bkYes);
    EXPECT_EQ(runtime.Caption(), "&Ja");
    EXPECT_TRUE(runtime.Default());
}

TEST_F(Controls, CloseKindTakesTheKindsGlyph) {
    // C is the counter-check: a glyph count without a kind brings no picture.
    TForm form(nullptr, "TForm F {\n TBitBtn B { Kind: bkClose }\n TBitBtn C { NumGlyphs: 2 }\n}");
    auto* b = static_cast<TBitBtn*>(form.FindComponent("B"));
    EXPECT_FALSE(b->Glyph()->Empty());
    // Two images of 16 by 16 side by side, which is why NumGlyphs is 2.
    EXPECT_EQ(b->Glyph()->Width(), 32);
    EXPECT_EQ(b->Glyph()->Height(), 16);
    EXPECT_EQ(b->NumGlyphs(), 2);
    // Compares the bitmaps' contents, not their addresses.
    EXPECT_TRUE(*b->Glyph() == TBitBtn::KindGlyph(bkClose));
    EXPECT_FALSE(TBitBtn::KindGlyph(bkClose) == TBitBtn::KindGlyph(bkOK));
    EXPECT_TRUE(static_cast<TBitBtn*>(form.FindComponent("C"))->Glyph()->Empty());
}

TEST_F(Controls, CloseButtonOfAModalFormClosesItWithResult2AndNoOnClick) {
    // App owns the form. Closing only hides it, so the same object can be shown modally three
    // times here.
    auto* form = new TDialogForm(&App, DialogText);
    // The hook runs inside ShowModal, once the form is up, and plays the user's click.
    Backend.OnShowModal = [](TForm& f) { static_cast<TDialogForm&>(f).CLOSEbtn->Click(); };
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(form->CloseClicks, 0);
    EXPECT_EQ(form->CloseQueries, 1);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Modal());

    // The form's own close command gives the same result; a button with a
    // modal result gives its own.
    Backend.OnShowModal = [](TForm& f) { f.Close(); };
    EXPECT_EQ(form->ShowModal(), mrCancel);
    Backend.OnShowModal = [](TForm& f) { static_cast<TDialogForm&>(f).OKbtn->Click(); };
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->CloseClicks, 0);
}

TEST_F(Controls, ModalFormThatRefusesToCloseStaysOpen) {
    auto* form = new TDialogForm(&App, DialogText);
    form->Refuse = true;
    Backend.OnShowModal = [](TForm& f) { f.Close(); };
    // Posted before ShowModal, since that call does not return until the form closes. The hook's
    // Close is refused first (query 1); this task then finds the form still open, lifts the
    // refusal and clicks, which asks again (query 2) and ends the loop.
    Backend.Post([form] {
        EXPECT_TRUE(form->Visible());
        EXPECT_EQ(form->ModalResult(), mrNone);   // the refusal took the result back
        form->Refuse = false;
        form->CLOSEbtn->Click();
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(form->CloseQueries, 2);

    form->Show();
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);   // visible already
}

TEST_F(Controls, CloseButtonOfAPlainFormHidesItAndOfTheMainFormEndsTheApplication) {
    TDialogForm* main = nullptr;
    // The first form made through CreateForm becomes the main form, so this must come before the
    // other form, which is made with plain new and stays an ordinary one.
    App.CreateForm(main);
    // This description has no OKbtn, so only CLOSEbtn may be used on this form. Its OnClick is
    // connected, so the zero CloseClicks below mean that the close kind bypassed it.
    auto* other = new TDialogForm(&App, R"(TDialogForm Other { TBitBtn CLOSEbtn { Kind: bkClose  OnClick: CLOSEbtnClick } })");
    other->Show();
    other->CLOSEbtn->Click();
    EXPECT_FALSE(other->Visible());
    EXPECT_FALSE(App.Terminated());
    EXPECT_EQ(other->CloseClicks, 0);
    main->Show();
    main->CLOSEbtn->Click();
    EXPECT_TRUE(App.Terminated());
    EXPECT_EQ(main->CloseClicks, 0);
}

// ---------------------------------------------------------------------------
// List boxes

TEST_F(Controls, ListBoxSelectionFollowsItsItems) {
    // The selection belongs to the entry, not the position. "c" starts at 2, moves to 3 in x a b c
    // d, and returns to 2 in x b c d once "a" is gone.
    TListBox list(nullptr);
    TStrings* items = list.Items();
    for (const char* s : {"a", "b", "c", "d"}) items->Add(s);
    EXPECT_EQ(list.ItemIndex(), -1);
    list.SetItemIndex(2);
    EXPECT_EQ(items->Strings(list.ItemIndex()), "c");
    items->Insert(0, "x");          // before the selection: it moves along
    EXPECT_EQ(list.ItemIndex(), 3);
    items->Delete(1);               // before it again
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(items->Strings(list.ItemIndex()), "c");
    items->Add("e");                // after it: nothing changes
    EXPECT_EQ(list.ItemIndex(), 2);
    items->Delete(2);               // the selected entry itself
    EXPECT_EQ(list.ItemIndex(), -1);
    // A selection must stand before Clear, or the -1 after it would prove nothing.
    list.SetItemIndex(1);
    items->Clear();
    EXPECT_EQ(list.ItemIndex(), -1);
    items->Add("only");
    list.SetItemIndex(5);           // outside the list: no selection
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_THROW(items->Strings(-1), EListError);
    // Reads the error's text; that the error is raised at all is checked just above. ItemIndex is
    // -1 here, so reading the selected entry with nothing selected gives this message.
    try {
        items->Strings(list.ItemIndex());
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Listenindex außerhalb des zulässigen Bereichs");
    }
}

TEST_F(Controls, ListBoxSelectionAndDoubleClickRaiseTheirEvents) {
    TListBox list(nullptr);
    std::vector<std::string> events;
    list.SetOnClick([&](TObject*) { events.push_back("click " + IntToStr(list.ItemIndex())); });
    list.SetOnDblClick([&](TObject*) { events.push_back("dblclick " + list.Items()->Strings(list.ItemIndex())); });
    list.Items()->SetText("Deutsch\nEnglish\n");
    // Acts as the user's choice. The index is already set when OnClick runs, hence "click 1".
    list.SelectItem(1);
    // Raises OnDblClick alone; no second click is recorded.
    list.DblClick();
    list.SetItemIndex(0);   // set by the program: no event
    EXPECT_EQ(events, (std::vector<std::string>{"click 1", "dblclick English"}));
}

TEST_F(Controls, SortedListBoxKeepsTheSelectedEntry) {
    TListBox list(nullptr);
    list.Items()->SetText("b\nc\na\n");
    list.SetItemIndex(1);   // "c"
    // b c a becomes a b c, so the index of "c" goes from 1 to 2 with the entry.
    list.SetSorted(true);
    EXPECT_EQ(list.Items()->Text(), "a\nb\nc\n");
    EXPECT_EQ(list.ItemIndex(), 2);
    // The list is now a aa b c. The check goes by text, since the index has moved again.
    list.Items()->Add("aa");   // sorts in before the selection
    EXPECT_EQ(list.Items()->Strings(list.ItemIndex()), "c");
}

// ---------------------------------------------------------------------------
// Menus

TEST_F(Controls, MenuItemsClickAndNest) {
    TForm form(nullptr, R"(
TForm F {
    TMainMenu Menu1 {
        TMenuItem Datei1 {
            Caption: "Datei"
            TMenuItem Export1 { Caption: "Export...."  Hint: "Sprache exportieren" }
            TMenuItem N1 { Caption: "-" }
        }
    }
    Menu: Menu1
})");
    auto* menu = static_cast<TMainMenu*>(form.FindComponent("Menu1"));
    EXPECT_EQ(form.Menu(), menu);
    // Items() of the menu is its invisible root item; Datei1 is the root's first child.
    TMenuItem* datei = menu->Items()->Items(0);
    TMenuItem* exportItem = datei->Items(0);
    EXPECT_EQ(exportItem->Parent(), datei);
    EXPECT_EQ(exportItem->Menu(), menu);
    EXPECT_EQ(exportItem->Hint(), "Sprache exportieren");
    EXPECT_TRUE(datei->Items(1)->IsLine());
    EXPECT_FALSE(exportItem->IsLine());
    EXPECT_THROW(datei->Items(2), EMenuError);

    int clicks = 0;
    exportItem->SetOnClick([&](TObject* sender) {
        EXPECT_EQ(sender, exportItem);
        ++clicks;
    });
    exportItem->Click();
    // A disabled item ignores Click, so the count stays at 1 after the second call.
    exportItem->SetEnabled(false);
    exportItem->Click();
    EXPECT_EQ(clicks, 1);

    // Both refused calls must leave the tree as it was; the counts below rely on it.
    EXPECT_THROW(menu->Items()->Add(exportItem), EMenuError);   // stands in a menu already
    EXPECT_THROW(exportItem->Add(datei), EMenuError);           // would hold its own parent
    // exportItem dangles from here on, and datei after the menu is deleted; neither may be used
    // again.
    delete exportItem;                                           // leaves its parent
    EXPECT_EQ(datei->Count(), 1);
    delete menu;                                                 // the form forgets its menu
    EXPECT_EQ(form.Menu(), nullptr);
    EXPECT_EQ(form.ComponentCount(), 0);                         // the items went with it
}

// ---------------------------------------------------------------------------
// Dialogs

TEST_F(Controls, FileDialogsAnswerFromTheQueueAndAddTheDefaultExtension) {
    TSaveDialog save(nullptr);
    save.SetFilter("*.txt|*.txt|*.*|*.*");
    save.SetDefaultExt("txt");
    save.SetFileName("alt.txt");
    // Answers are used up in order, one for each Execute. The first has no extension and gets
    // ".txt"; the second keeps its ".ini".
    Backend.AnswerDialog("/tmp/sprache");
    Backend.AnswerDialog("/tmp/v1.0/sprache.ini");
    Backend.CancelDialog();
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), "/tmp/sprache.txt");
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), "/tmp/v1.0/sprache.ini");
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName(), "/tmp/v1.0/sprache.ini");   // a cancel changes nothing
    TOpenDialog open(nullptr);
    open.SetTitle("Import");
    EXPECT_FALSE(open.Execute());   // nothing queued: cancelled
    // Cancelled dialogs are recorded too: three saves and one open. The check is an ASSERT because
    // index 3 is read below.
    ASSERT_EQ(Backend.Dialogs.size(), 4u);
    EXPECT_TRUE(Backend.Dialogs[0].Save);
    EXPECT_EQ(Backend.Dialogs[0].Filter, "*.txt|*.txt|*.*|*.*");
    EXPECT_FALSE(Backend.Dialogs[3].Save);
    EXPECT_EQ(Backend.Dialogs[3].Title, "Import");
    // The dot in "dir.d" belongs to the directory and does not count as an extension.
    EXPECT_EQ(TOpenDialog::AddDefaultExt("dir.d/name", "txt"), "dir.d/name.txt");
}

TEST_F(Controls, HintSplitsIntoToolTipAndStatusText) {
    // The text is split at the first bar only, so "a|b|c" gives "a" and "b|c". Without a bar both
    // parts are the whole text; with a leading bar the short part stays empty and does not fall
    // back to the long one.
    struct {
        const char* Hint;
        const char* Short;
        const char* Long;
    } cases[] = {
        {"*****|Not translated", "*****", "Not translated"},
        {"a|b|c", "a", "b|c"},
        {"ganz", "ganz", "ganz"},
        {"", "", ""},
        {"|nur lang", "", "nur lang"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Hint);
        EXPECT_EQ(GetShortHint(c.Hint), c.Short);
        EXPECT_EQ(GetLongHint(c.Hint), c.Long);
    }
}

// ---------------------------------------------------------------------------
// Change notifications

class TRecordingPeer : public TComponentPeer {
public:
    std::vector<std::string> Events;
    void Changed(TComponent& sender, std::string_view property) override {
        Events.push_back(sender.Name() + "." + std::string(property));
    }
    // The sender must still have its name at this point, so the call has to come before that part
    // of it is torn down.
    void Destroying(TComponent& sender) override { Events.push_back(sender.Name() + " destroyed"); }
};

// ---------------------------------------------------------------------------
// Form sizes: the outer bounds hold the classic frame, caption and menu bar

struct TFrameCase {
    TFormBorderStyle Style;
    bool Menu;
    // A menu bar adds 19 to the height and nothing to the width: 27 becomes 46 for bsSizeable, 25
    // becomes 44 for bsDialog.
    int32_t FrameWidth, FrameHeight;   // outer size less client size
};

TEST_F(Controls, AFormsClientAreaIsItsOuterSizeLessFrameCaptionAndMenuBar) {
    const TFrameCase cases[] = {
        {bsSizeable, false, 8, 27},   {bsSizeable, true, 8, 46},    {bsDialog, false, 6, 25},
        {bsDialog, true, 6, 44},      {bsSingle, false, 2, 21},     {bsNone, false, 0, 0},
        {bsNone, true, 0, 19},        {bsToolWindow, false, 2, 21}, {bsSizeToolWin, false, 8, 27},
    };
    for (const TFrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.Style << (c.Menu ? " with menu" : ""));
        TForm form(nullptr);
        // Declared after the form that owns it, so it is destroyed first and leaves its owner
        // before the form deletes what it still owns.
        TMainMenu menu(&form);
        form.SetBorderStyle(c.Style);
        if (c.Menu) form.SetMenu(&menu);
        form.SetBounds(10, 20, 300, 200);
        EXPECT_EQ(form.ClientWidth(), 300 - c.FrameWidth);
        EXPECT_EQ(form.ClientHeight(), 200 - c.FrameHeight);
        // With bsSizeable and a menu, 217 + 8 gives a width of 225 and 57 + 46 a height of 103.
        form.SetClientWidth(217);   // the outer size follows, the place stays
        form.SetClientHeight(57);
        EXPECT_EQ((std::vector<int32_t>{form.Left(), form.Top(), form.Width(), form.Height()}),
                  (std::vector<int32_t>{10, 20, 217 + c.FrameWidth, 57 + c.FrameHeight}));
        // One less than the frame would leave a client size of -1; it is held at 0.
        form.SetBounds(10, 20, c.FrameWidth - 1, c.FrameHeight - 1);   // smaller than the frame
        EXPECT_EQ(form.ClientWidth(), 0);
        EXPECT_EQ(form.ClientHeight(), 0);
    }
    // Sizes at the ends of the range stay within it.
    TForm form(nullptr);
    // Adding the frame to INT32_MAX would overflow, so the outer size stops at the limit.
    form.SetClientWidth(INT32_MAX);
    form.SetClientHeight(INT32_MAX);
    EXPECT_EQ((std::vector<int32_t>{form.Width(), form.Height()}), (std::vector<int32_t>{INT32_MAX, INT32_MAX}));
    // Taking the frame from INT32_MIN would overflow the other way; the client size is 0 instead.
    form.SetBounds(0, 0, INT32_MIN, INT32_MIN);
    EXPECT_EQ((std::vector<int32_t>{form.ClientWidth(), form.ClientHeight()}), (std::vector<int32_t>{0, 0}));
}

TEST_F(Controls, ANewMenuOrBorderStyleKeepsTheOuterSize) {
    TForm form(nullptr);
    TMainMenu menu(&form);
    form.SetBounds(0, 0, 517, 295);
    // A new form has the sizeable frame: 295 - 27 = 268. The menu then takes 19 (249), the dialog
    // frame gives 2 back (251), and removing the menu returns its 19 (270).
    EXPECT_EQ(form.ClientHeight(), 268);
    form.SetMenu(&menu);
    EXPECT_EQ((std::vector<int32_t>{form.Width(), form.Height(), form.ClientWidth(), form.ClientHeight()}),
              (std::vector<int32_t>{517, 295, 509, 249}));
    form.SetBorderStyle(bsDialog);
    EXPECT_EQ((std::vector<int32_t>{form.Width(), form.Height(), form.ClientWidth(), form.ClientHeight()}),
              (std::vector<int32_t>{517, 295, 511, 251}));
    form.SetMenu(nullptr);
    EXPECT_EQ(form.ClientHeight(), 270);
}

TEST_F(Controls, AClientSizeReadFromADescriptionStaysWhatWasStored) {
    // The client size comes before the border style and the menu, which is
    // a reference and so is set only when every component exists.
    TForm client(nullptr, R"(
TForm F {
    ClientWidth: 217  ClientHeight: 57
    BorderStyle: bsDialog
    Menu: M
    TMainMenu M { TMenuItem I { Caption: "Datei" } }
})");
    // The outer size grows around the stored client size: 217 + 6 = 223, and 57 + 25 + 19 = 101.
    // At run time the same changes would keep the outer size instead.
    EXPECT_EQ((std::vector<int32_t>{client.ClientWidth(), client.ClientHeight(), client.Width(), client.Height()}),
              (std::vector<int32_t>{217, 57, 223, 101}));
    // An outer size is the outer size: the menu takes its part of it.
    TForm outer(nullptr, R"(
TForm F {
    Width: 517  Height: 295
    Menu: M
    TMainMenu M { TMenuItem I { Caption: "Datei" } }
})");
    // 517 - 8 = 509 and 295 - 46 = 249, the same as when the menu is set at run time.
    EXPECT_EQ((std::vector<int32_t>{outer.ClientWidth(), outer.ClientHeight(), outer.Width(), outer.Height()}),
              (std::vector<int32_t>{509, 249, 517, 295}));
}

TEST_F(Controls, EveryVisibleChangeReachesThePeer) {
    TRecordingPeer peer;   // outlives the form, which tells it when its controls go
    TForm form(nullptr, R"(
TForm F {
    ShowHint: true
    TPanel P { ParentShowHint: true  TLabel L { Caption: "Sprache" } }
    TMainMenu M { TMenuItem I { Caption: "Datei" } }
})");
    auto* panel = static_cast<TPanel*>(form.FindComponent("P"));
    auto* label = static_cast<TLabel*>(form.FindComponent("L"));
    auto* menu = static_cast<TMainMenu*>(form.FindComponent("M"));
    auto* item = static_cast<TMenuItem*>(form.FindComponent("I"));
    // Peers are attached only after the description is read, so reading it leaves no events in the
    // list.
    for (TControl* c : std::initializer_list<TControl*>{panel, label}) c->SetPeer(&peer);
    // The item gets no peer of its own; its caption change is reported through the menu's peer.
    menu->SetPeer(&peer);

    label->SetCaption("Language");
    label->SetCaption("Language");   // the same text: nothing to show
    label->SetHint("Wählen");
    panel->SetBevelOuter(bvLowered);
    panel->SetLeft(3);
    // The form has no peer here, so only the two controls that inherit the setting report it,
    // parent before child.
    form.SetShowHint(false);         // the panel and the label follow the form
    item->SetCaption("File");
    panel->Font()->SetHeight(-20);   // the label's font follows
    EXPECT_EQ(label->Font()->Height(), -20);
    delete label;
    // The order is part of the check. A moved edge is reported as Bounds, a caption as Text, and
    // the panel reports its changed Controls after the label has gone.
    EXPECT_EQ(peer.Events, (std::vector<std::string>{
                               "L.Text", "L.Hint", "P.BevelOuter", "P.Bounds", "P.ShowHint", "L.ShowHint",
                               "I.Caption", "P.Font", "L.Font", "L destroyed", "P.Controls"}));
    EXPECT_FALSE(panel->ShowHint());
    EXPECT_EQ(panel->ControlCount(), 0);
}

}  // namespace
