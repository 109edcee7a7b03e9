// Reading form descriptions: creation, property and Loaded order, binding of
// events, references and fields, OnCreate errors, the designing state, values,
// malformed descriptions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "FormsTestSupport.h"
#include "Menus.h"
#include "StdCtrls.h"

using namespace lanx;
using lanx::test::FormsTest;

namespace {

// Shared by the probe classes and the form, which all append to it, so its order is the order of
// events across objects. Checks such as gLog[1] count from the start of a test and need it empty
// at that point.
std::vector<std::string> gLog;
// Constructed minus destroyed probes. Zero after a failed read shows that the probes made before
// the error were freed again.
int gLiveProbes = 0;

// Gives the flags as letters in the fixed order L, R, D, so loading plus reading is "LR" and all
// three are "LRD". A "-" means that none of these three is set; other flags do not show.
std::string StateText(TComponentState s) {
    std::string out;
    if (s.Contains(csLoading)) out += "L";
    if (s.Contains(csReading)) out += "R";
    if (s.Contains(csDesigning)) out += "D";
    return out.empty() ? "-" : out;
}

// A control that logs its construction, its property writes and its Loaded,
// each with the component state at that moment.
class TProbe : public TCustomControl {
    LANX_CLASS(TProbe)
public:
    explicit TProbe(TComponent* owner) : TCustomControl(owner) {
        ++gLiveProbes;
        // The constructor receives just the owner, so there is no component name to log yet. The
        // tests expect "create -" here, or "create D" under a designing owner: loading and reading
        // are set after construction, while designing is already there.
        gLog.push_back("create " + StateText(ComponentState()));
    }
    ~TProbe() override { --gLiveProbes; }
    int32_t A() const { return FA; }
    void SetA(int32_t v) {
        FA = v;
        // Unlike B, this entry carries the state, so a write during reading gives "P1.A=1 LR" and
        // one to B gives "P1.B=2". Expected logs must keep that difference.
        gLog.push_back(Name() + ".A=" + IntToStr(v) + " " + StateText(ComponentState()));
    }
    int32_t B() const { return FB; }
    void SetB(int32_t v) {
        FB = v;
        gLog.push_back(Name() + ".B=" + IntToStr(v));
    }
    int16_t Small() const { return FSmall; }
    // Takes 16 bits, which gives the range case its limits: 40000 lies above 32767 and has to be
    // refused before it reaches this setter.
    void SetSmall(int16_t v) { FSmall = v; }
    TComponent* Ref() const { return FRef; }
    void SetRef(TComponent* c) {
        FRef = c;
        gLog.push_back(Name() + ".Ref=" + (c ? c->Name() : "nil"));
    }
    const TNotifyEvent& OnPing() const { return FOnPing; }
    void SetOnPing(TNotifyEvent e) { FOnPing = std::move(e); }
    void Ping() {
        // An event that was never bound, or was stored as nil, is empty, and Ping then does
        // nothing.
        if (FOnPing) FOnPing(this);
    }
    // A probe with A = 13 fails to load.
    void Loaded() override {
        // Logged before the inherited call, so the entry shows the state on arrival: "L" alone,
        // because reading has ended and loading has not.
        gLog.push_back("loaded " + Name() + " " + StateText(ComponentState()));
        TCustomControl::Loaded();
        // Thrown after the entry is logged and the inherited Loaded has run, so the failure falls
        // in the Loaded pass, when the components have been created and their values assigned.
        if (FA == 13) throw Exception("Tabelle fehlt");
    }

private:
    int32_t FA = 0, FB = 0;
    int16_t FSmall = 0;
    TComponent* FRef = nullptr;
    TNotifyEvent FOnPing;
};

class TProbeMenu : public TMainMenu {
    LANX_CLASS(TProbeMenu)
public:
    using TMainMenu::TMainMenu;
    void Loaded() override {
        gLog.push_back("loaded " + Name());
        TMainMenu::Loaded();
    }
};

class TProbeItem : public TMenuItem {
    LANX_CLASS(TProbeItem)
public:
    using TMenuItem::TMenuItem;
    void Loaded() override {
        gLog.push_back("loaded " + Name());
        TMenuItem::Loaded();
    }
};

// A form class with published fields and handlers.
class TTestForm : public TForm {
    LANX_CLASS(TTestForm)
public:
    // ReadForm runs in this constructor's body, when the members below have their initial values
    // and virtual calls already reach this class, so bound fields keep their pointers and the
    // Loaded override here is called. Without catchErrors an exception leaves the constructor: the
    // base part is destroyed, the memory of the new expression is released and the caller gets no
    // form. With it the form survives and Error holds the message.
    TTestForm(TComponent* owner, std::string_view description, bool catchErrors = false) : TForm(owner) {
        if (!catchErrors) {
            ReadForm(description);
            return;
        }
        try {
            ReadForm(description);
        } catch (const Exception& e) {
            Error = e.Message();
        }
    }

    std::string Error;

    // The published fields must start as null, because one without a component of its name in the
    // description is left untouched, as Menu1 is in the binding test.
    TProbe* P1 = nullptr;
    TProbe* P3 = nullptr;
    TProbeMenu* Menu1 = nullptr;
    TLabel* Label1 = nullptr;
    std::vector<std::string> Calls;

    void Ping(TObject* Sender) { Calls.push_back("Ping " + static_cast<TComponent*>(Sender)->Name()); }
    // Records the call before it may throw, so Calls has an entry even for a failed OnCreate. The
    // throw needs a first owned component that is a probe with A = 99; the dynamic_cast comes
    // first and guards the static_cast after it.
    void FormCreate(TObject*) {
        Calls.push_back("FormCreate");
        if (ComponentCount() > 0 && dynamic_cast<TProbe*>(Components(0)) &&
            static_cast<TProbe*>(Components(0))->A() == 99)
            throw Exception("Fehler in FormCreate");
    }
    // Its second parameter makes it unfit for a TNotifyEvent. The malformed case that binds it to
    // OnPing relies on this mismatch, so the signature matters although the body is empty.
    void FormClose(TObject*, TCloseAction&) {}
    void Loaded() override {
        gLog.push_back("loaded " + Name() + " " + StateText(ComponentState()));
        TForm::Loaded();
    }
};

// The strings are the names that descriptions use, and a name not registered here or in a base
// class is reported as not existing. A is registered before B, while NestedForm stores B before A,
// so the log can tell stored order from registered order.
LANX_REGISTER(TProbe, TCustomControl, b) {
    b.Property("A", &TProbe::A, &TProbe::SetA);
    b.Property("B", &TProbe::B, &TProbe::SetB);
    b.Property("Small", &TProbe::Small, &TProbe::SetSmall);
    b.Property("Ref", &TProbe::Ref, &TProbe::SetRef);
    b.Property("OnPing", &TProbe::OnPing, &TProbe::SetOnPing);
}
// No entries of its own are needed: registering makes the class name known to the reader, and
// inherited properties come from the base class named here, as Caption does for TProbeItem.
LANX_REGISTER(TProbeMenu, TMainMenu, b) {}
LANX_REGISTER(TProbeItem, TMenuItem, b) {}
LANX_REGISTER(TTestForm, TForm, b) {
    // The member's type counts as well as its name: a TButton called Label1 is refused because the
    // field is a TLabel pointer.
    b.Field("P1", &TTestForm::P1);
    b.Field("P3", &TTestForm::P3);
    b.Field("Menu1", &TTestForm::Menu1);
    b.Field("Label1", &TTestForm::Label1);
    b.Method("Ping", &TTestForm::Ping);
    b.Method("FormCreate", &TTestForm::FormCreate);
    b.Method("FormClose", &TTestForm::FormClose);
}

class Reader : public FormsTest {
protected:
    // GoogleTest builds a new fixture object for each test, so both globals are reset before every
    // test body and no test sees the entries of another.
    Reader() {
        gLog.clear();
        gLiveProbes = 0;
    }
};

const char* const NestedForm = R"(# components in stream order
TTestForm Form1 {
    Caption: "Hello"
    TProbe P1 {
        B: 2
        A: 1
        TProbe P2 {
            A: 3
        }
    }
    TProbeMenu Menu1 {
        TProbeItem File1 {
            Caption: "Datei"
            TProbeItem Exit1 {
                Caption: "Beenden"
            }
        }
        TProbeItem Help1 { Caption: "Hilfe" }
    }
    TProbe P3 { A: 4 }
}
)";

TEST_F(Reader, CreatesInStreamOrderAssignsInStoredOrderAndLoadsInReadingEndOrder) {
    auto* form = new TTestForm(&App, NestedForm);
    // The Loaded entries start with the form and then follow the closing braces, not the opening
    // ones. P2 closes inside P1, so it comes first of the two; Exit1 closes before File1, then
    // Help1, and Menu1 comes after all its items. Creation and assignment interleave instead: P1
    // gets B and A before P2 is created.
    const std::vector<std::string> expected{
        "create -",       "P1.B=2",         "P1.A=1 LR",      "create -",      "P2.A=3 LR",
        "create -",       "P3.A=4 LR",      "loaded Form1 L", "loaded P2 L",   "loaded P1 L",
        "loaded Exit1",   "loaded File1",   "loaded Help1",   "loaded Menu1",  "loaded P3 L",
    };
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(form->Name(), "Form1");
    EXPECT_EQ(form->Caption(), "Hello");

    // The form owns everything, in stream order; nesting gives the parents.
    std::vector<std::string> owned;
    for (int i = 0; i < form->ComponentCount(); ++i) owned.push_back(form->Components(i)->Name());
    // Ownership is flat and follows the opening of the objects, so P1 stands before P2 here
    // although their Loaded calls ran the other way round.
    EXPECT_EQ(owned, (std::vector<std::string>{"P1", "P2", "Menu1", "File1", "Exit1", "Help1", "P3"}));
    auto* p2 = static_cast<TProbe*>(form->FindComponent("P2"));
    EXPECT_EQ(p2->Parent(), form->P1);
    EXPECT_EQ(form->P1->Parent(), form);
    EXPECT_EQ(form->P3->Parent(), form);
    ASSERT_EQ(form->Menu1->Items()->Count(), 2);
    TMenuItem* file = form->Menu1->Items()->Items(0);
    EXPECT_EQ(file->Name(), "File1");
    ASSERT_EQ(file->Count(), 1);
    EXPECT_EQ(file->Items(0)->Caption(), "Beenden");
    EXPECT_EQ(form->Menu1->Items()->Items(1)->Caption(), "Hilfe");

    // Reading and loading are over.
    EXPECT_TRUE(form->ComponentState().Empty());
    EXPECT_TRUE(p2->ComponentState().Empty());
}

TEST_F(Reader, BindsEventsReferencesAndFieldsByName) {
    // Ref is the first line of P1, yet gLog[1] is the write to A, directly after the creation
    // entry at index 0. P3 does not exist while P1 is being read, so its reference has to wait.
    auto* form = new TTestForm(&App, R"(
TTestForm Form1 {
    TProbe P1 {
        Ref: P3          # a component read later
        OnPing: Ping
        A: 1
    }
    TProbe P3 {
        Ref: Form1
        OnPing: nil
    }
    TLabel Label1 { Caption: "x" }
    TLabel Other { FocusControl: P1 }
})");
    // References are set once every component exists, after the other values.
    EXPECT_EQ(gLog[1], "P1.A=1 LR");
    ASSERT_NE(form->P1, nullptr);
    ASSERT_NE(form->P3, nullptr);
    EXPECT_EQ(form->P1->Ref(), form->P3);
    // The form itself can be the target of a reference by its own name, not just the components it
    // owns.
    EXPECT_EQ(form->P3->Ref(), form);
    ASSERT_NE(form->Label1, nullptr);
    EXPECT_EQ(form->Label1->Caption(), "x");
    EXPECT_EQ(form->Menu1, nullptr);   // no component of that name
    EXPECT_EQ(static_cast<TLabel*>(form->FindComponent("Other"))->FocusControl(), form->P1);

    form->P1->Ping();
    form->P3->Ping();   // not bound
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"Ping P1"}));
}

TEST_F(Reader, OnCreateRunsAfterLoadedAndItsErrorGoesToTheDefaultHandler) {
    auto* form = new TTestForm(&App, R"(
TTestForm Form1 {
    OnCreate: FormCreate
    TProbe P1 { A: 99 }
})");
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"FormCreate"}));
    EXPECT_EQ(gLog.back(), "loaded P1 L");   // OnCreate came after the Loaded pass
    // The exception does not leave the form's constructor. It arrives as one message at the
    // backend, so the new expression above still returns a usable form.
    ASSERT_EQ(Backend.Messages.size(), 1u);
    EXPECT_TRUE(Backend.Messages[0].IsException);
    EXPECT_EQ(Backend.Messages[0].Text, "Fehler in FormCreate");
    // The form is there with its components.
    EXPECT_EQ(form->P1->A(), 99);
    form->Show();
    EXPECT_TRUE(form->Visible());
}

TEST_F(Reader, DesigningStateReachesEveryComponentFromItsOwner) {
    TComponent designer(nullptr);
    // The flag has to be set before the form is created, because components take the designing
    // state from their owner at construction.
    designer.SetComponentStateFlag(csDesigning, true);
    auto* form = new TTestForm(&designer, R"(
TTestForm Form1 {
    OnCreate: FormCreate
    TProbe P1 {
        A: 1
        TProbe P2 { A: 2 }
    }
    TProbeMenu Menu1 { TProbeItem File1 { Caption: "Datei" } }
})");
    EXPECT_EQ(gLog[0], "create D");   // exactly the designing state while constructed
    EXPECT_EQ(gLog[1], "P1.A=1 LRD");
    EXPECT_EQ(gLog[2], "create D");
    EXPECT_TRUE(form->Calls.empty());   // no OnCreate in the designer
    // Compares the whole state, so a loading or reading flag left behind on a component fails the
    // check just as a lost designing flag would.
    for (int i = 0; i < form->ComponentCount(); ++i)
        EXPECT_TRUE(form->Components(i)->ComponentState() == TComponentState{csDesigning})
            << form->Components(i)->Name();
}

TEST_F(Reader, ReadsEveryKindOfValue) {
    // The text covers the variants of the syntax: string parts joined with a plus sign, escapes
    // beside plain UTF-8, a boolean in capitals, an empty set, and list items separated by a comma
    // or just a line break.
    auto* form = new TForm(&App, R"(
TForm Main {
    Caption: "Gr\u{FC}\u{DF}e " + "\"aus\" \\ Köln\tTab"
    BorderIcons: [biSystemMenu, biHelp]
    BorderStyle: bsDialog
    Font.Name: "Arial"
    Font.Height: -11
    Font.Color: clRed
    Font.Style: []
    ShowHint: TRUE
    Left: -5
    Visible: true                    # shown once the reading is over
    TListBox List1 {
        Items: ("eins", "zwei"
                "drei")
        Color: 0x00FF00
    }
    TBitBtn Btn1 {
        NumGlyphs: 2
        ModalResult: mrRetry
        Glyph: bitmap 4x2 {
            0123
            cdEF
        }
    }
    TEdit Edit1 { Text: "" }
})");
    EXPECT_EQ(form->Caption(), "Grüße \"aus\" \\ Köln\tTab");
    EXPECT_TRUE(form->BorderIcons() == (TBorderIcons{biSystemMenu, biHelp}));
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(form->Font()->Name(), "Arial");
    EXPECT_EQ(form->Font()->Height(), -11);
    EXPECT_EQ(form->Font()->Color(), clRed);
    EXPECT_TRUE(form->ShowHint());
    EXPECT_EQ(form->Left(), -5);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(Backend.ShownForms(), (std::vector<TForm*>{form}));
    auto* list = static_cast<TListBox*>(form->FindComponent("List1"));
    // Text ends each item with a line feed, the last one included, so three items give three of
    // them.
    EXPECT_EQ(list->Items()->Text(), "eins\nzwei\ndrei\n");
    EXPECT_EQ(list->Color(), 0x00FF00);
    EXPECT_EQ(list->Font()->Name(), "Arial");   // from the parent
    EXPECT_TRUE(list->ShowHint());              // from the parent
    auto* btn = static_cast<TBitBtn*>(form->FindComponent("Btn1"));
    EXPECT_EQ(btn->ModalResult(), mrRetry);
    EXPECT_EQ(btn->NumGlyphs(), 2);
    // Digits are accepted in either case and come back as capitals: the row cdEF returns as CDEF.
    EXPECT_EQ(btn->Glyph()->ToRows(), (std::vector<std::string>{"0123", "CDEF"}));
    // Column before row, both counted from zero: (3, 1) is the last digit of the second row, the
    // F.
    EXPECT_EQ(btn->Glyph()->PixelColor(3, 1), clWhite);
}

TEST_F(Reader, TabOrderStoredWhileReadingIsPutRightAtTheEnd) {
    // When A is read with tab order 2 it is the first control, and positions 1 and 2 are not there
    // yet. The stored numbers can therefore be applied only after C has been read, which gives B,
    // C, A.
    auto* form = new TForm(&App, R"(
TForm Main {
    TButton A { TabOrder: 2 }
    TButton B { TabOrder: 0 }
    TButton C { TabOrder: 1 }
})");
    const auto& tabs = form->TabList();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0]->Name(), "B");
    EXPECT_EQ(tabs[1]->Name(), "C");
    EXPECT_EQ(tabs[2]->Name(), "A");
    EXPECT_EQ(static_cast<TButton*>(form->FindComponent("A"))->TabOrder(), 2);
    // At run time a new tab order moves the control and the others make room.
    static_cast<TButton*>(form->FindComponent("A"))->SetTabOrder(0);
    // B stood at 0 and is pushed to 1 when A takes that place.
    EXPECT_EQ(static_cast<TButton*>(form->FindComponent("B"))->TabOrder(), 1);
}

TEST_F(Reader, TFormWithoutDescriptionReadsNothing) {
    TForm form(nullptr);
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(form.Name(), "");
    EXPECT_FALSE(form.Visible());
}

// ---------------------------------------------------------------------------
// Malformed descriptions

struct TBadCase {
    const char* What;
    const char* Text;
    int Line;
    // Empty when the error cannot be tied to an object, as with a string that has no end or a
    // description without any object.
    const char* Component;
    const char* Property;
    const char* Detail;   // a part of the message
};

const TBadCase BadCases[] = {
    {"unknown class", "TTestForm F {\n TProbe P1 { A: 1 }\n TNoSuch X {\n }\n}", 3, "X", "",
     "Klasse TNoSuch nicht gefunden"},
    {"class that is no component", "TTestForm F {\n TProbe P1 { A: 1 }\n TFont X { }\n}", 3, "X", "",
     "TFont kann hier nicht erzeugt werden"},
    {"unknown property", "TTestForm F {\n TProbe P1 {\n  A: 1\n  Colour: 3\n }\n}", 4, "P1", "Colour",
     "Eigenschaft Colour existiert nicht"},
    {"unknown sub-property", "TTestForm F {\n TProbe P1 { A: 1 }\n Font.Weight: 3\n}", 3, "F", "Font.Weight",
     "Eigenschaft Weight existiert nicht"},
    {"string for an integer", "TTestForm F {\n TProbe P1 {\n  A: \"eins\"\n }\n}", 3, "P1", "A",
     "Ungültiger Eigenschaftswert \"eins\""},
    {"sign before a hexadecimal integer", "TTestForm F {\n TProbe P1 { A: -0x10 }\n}", 2, "P1", "A",
     "Ungültiger Eigenschaftswert -0x10"},
    {"integer out of range", "TTestForm F {\n TProbe P1 { Small: 40000 }\n}", 2, "P1", "Small",
     "außerhalb des Bereichs -32768..32767"},
    {"unknown enumeration value", "TTestForm F {\n TPanel P { BevelOuter: bvSideways }\n}", 2, "P", "BevelOuter",
     "bvSideways"},
    {"unknown set member", "TTestForm F {\n BorderIcons: [biSystemMenu, biClose]\n}", 2, "F", "BorderIcons",
     "biClose"},
    {"bad boolean", "TTestForm F {\n ShowHint: yes\n}", 2, "F", "ShowHint", "true oder false"},
    {"bad bitmap row", "TTestForm F {\n TBitBtn B {\n  Glyph: bitmap 2x1 {\n   0G\n  }\n }\n}", 3, "B", "Glyph",
     "keine Farbziffer"},
    {"missing closing brace", "TTestForm F {\n TProbe P1 {\n  A: 1\n\n}\n", 6, "F", "",
     "'}' fehlt: das Objekt aus Zeile 1"},
    {"brace too many", "TTestForm F {\n TProbe P1 { A: 1 }\n}\n}\n", 4, "", "", "'}' ohne zugehöriges Objekt"},
    {"unknown component reference", "TTestForm F {\n TProbe P1 {\n  Ref: Nobody\n }\n}", 3, "P1", "Ref",
     "Komponente Nobody nicht gefunden"},
    {"reference of the wrong class", "TTestForm F {\n TProbe P1 { A: 1 }\n TLabel L { FocusControl: M }\n"
     " TMainMenu M { }\n}", 3, "L", "FocusControl", "erwartet wird ein TWinControl"},
    {"unknown handler", "TTestForm F {\n TProbe P1 {\n  OnPing: NoSuchMethod\n }\n}", 3, "P1", "OnPing",
     "Methode NoSuchMethod nicht gefunden"},
    {"handler of the wrong type", "TTestForm F {\n TProbe P1 {\n  OnPing: FormClose\n }\n}", 3, "P1", "OnPing",
     "Methode FormClose passt nicht zum Ereignis OnPing"},
    {"form of another class", "TForm F {\n}", 1, "F", "", "Klasse TForm"},
    {"control inside a label", "TTestForm F {\n TLabel L {\n  TProbe P1 { A: 1 }\n }\n}", 3, "P1", "",
     "TLabel kann keine Steuerelemente enthalten"},
    {"menu item outside a menu", "TTestForm F {\n TProbe P1 { A: 1 }\n TMenuItem I { }\n}", 3, "I", "",
     "Menüeintrag muss in einem Menü stehen"},
    {"name used twice", "TTestForm F {\n TProbe P1 { A: 1 }\n TProbe p1 { }\n}", 3, "p1", "Name",
     "existiert bereits"},
    {"field of another class", "TTestForm F {\n TProbe P3 { A: 1 }\n TButton Label1 { }\n}", 1, "Label1", "",
     "Das Feld Label1 ist ein TLabel"},
    {"string without end", "TTestForm F {\n Caption: \"abc\n}", 2, "", "", "ohne schließendes"},
    {"invalid UTF-8", "TTestForm F {\n Caption: \"a\xC3(\"\n}", 2, "", "", "Ungültiges UTF-8"},
    {"value missing", "TTestForm F {\n Caption: }\n}", 2, "F", "Caption", "Wert erwartet"},
    {"empty description", "   # nothing\n", 2, "", "", "leer"},
};

TEST_F(Reader, MalformedDescriptionsRaiseWithPlaceAndLeaveNothing) {
    for (const TBadCase& c : BadCases) {
        SCOPED_TRACE(c.What);
        // Reset for each case, so that a probe left over by one is not counted again in the next.
        gLiveProbes = 0;
        try {
            new TTestForm(&App, c.Text);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            // This is the class being constructed, not the one in the text: the case that
            // describes a TForm also reports TTestForm.
            EXPECT_EQ(e.FormClass(), "TTestForm");
            EXPECT_EQ(e.Line(), c.Line);
            EXPECT_EQ(e.ComponentName(), c.Component);
            EXPECT_EQ(e.PropertyName(), c.Property);
            // Just a part is compared, because the full message also holds the place, such as the
            // form class and the line checked below.
            EXPECT_NE(e.Message().find(c.Detail), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("TTestForm"), std::string::npos) << e.Message();
            if (c.Line > 0) {
                EXPECT_NE(e.Message().find("Zeile " + std::to_string(c.Line)), std::string::npos);
            }
        }
        EXPECT_EQ(gLiveProbes, 0);
        // The form registers with its owner before the reading fails, so it must also have been
        // taken out of the application's list again.
        EXPECT_EQ(App.ComponentCount(), 0);
    }
}

// An error of a Loaded propagates; the components already made are freed and
// the fields set to them cleared.
TEST_F(Reader, ErrorInLoadedFreesWhatWasRead) {
    // The error strikes in the middle of the Loaded pass: F and P1 have had their call, P3 throws,
    // and Label1 is still waiting. Components on both sides of the failure have to be freed.
    const char* text = "TTestForm F {\n TProbe P1 { A: 1 }\n TProbe P3 { A: 13 }\n TLabel Label1 { }\n}";
    try {
        new TTestForm(&App, text);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Tabelle fehlt");
    }
    EXPECT_EQ(gLiveProbes, 0);
    EXPECT_EQ(App.ComponentCount(), 0);

    // Caught inside the form's constructor: the form stands empty.
    auto* form = new TTestForm(&App, text, /*catchErrors=*/true);
    EXPECT_EQ(form->Error, "Tabelle fehlt");
    EXPECT_EQ(form->ComponentCount(), 0);
    // The form outlives its components here, so a field that kept its pointer would refer to a
    // freed object.
    EXPECT_EQ(form->P1, nullptr);
    EXPECT_EQ(form->P3, nullptr);
    EXPECT_EQ(form->Label1, nullptr);
    EXPECT_TRUE(form->ComponentState().Empty());
    EXPECT_EQ(gLiveProbes, 0);
}

// ---------------------------------------------------------------------------

TEST_F(Reader, EmbeddedDescriptionIsTheFileAndReads) {
    // Opened in binary mode so that line ends are not translated: the embedded text is compared
    // with the file byte for byte.
    std::ifstream in(LANX_SAMPLE_FORM_FILE, std::ios::binary);
    ASSERT_TRUE(in) << LANX_SAMPLE_FORM_FILE;
    std::stringstream file;
    file << in.rdbuf();
    ASSERT_TRUE(HasFormResource("SampleForm"));
    EXPECT_EQ(FormResource("SampleForm"), file.str());
    // An unknown name raises an error instead of giving an empty text; HasFormResource is the way
    // to ask first.
    EXPECT_THROW(FormResource("NoSuchForm"), EResNotFound);

    auto* form = new TForm(&App, FormResource("SampleForm"));
    EXPECT_EQ(form->Caption(), "Beispiel – Übersicht");
    // The cast gives null both for a missing component and for one of another class, so the
    // assertion after it covers the two.
    auto* close = dynamic_cast<TBitBtn*>(form->FindComponent("CLOSEbtn"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->Caption(), "&Schließen");
}

}  // namespace
