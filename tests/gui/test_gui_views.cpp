// The widgets follow the model while a form is shown: changes of properties,
// controls added, moved and freed, the menu bar coming and going, handlers
// that free their own form, modal loops that end without a button. These
// need a display (ctest runs them under xvfb-run); without one they skip.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Buttons.h"
#include "DBGrids.h"
#include "DBTables.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FltkBackend.h"
#include "FltkViews.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TestSupport.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

using namespace lanx;
using namespace lanx::gui;

namespace {

// Each test gets its own TApplication and puts it in the global Application for the test's length.
// The widget checks read the FLTK widgets directly, so they show what the views did and not just
// what the model holds.
class Views : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // GTEST_SKIP returns from here and the test body does not run, but TearDown still does. It
        // then puts back the FSaved that was read at construction, so a skipped test leaves the
        // global as it was.
        if (!TryUseFltkBackend(&why)) GTEST_SKIP() << "no display: " << why;
        Application = &App;
    }
    void TearDown() override {
        // The forms go first, while Application still points at App; only then is the old
        // application put back.
        App.Reset();
        Application = FSaved;
        Fl::wait(0);   // deletes the widgets left behind
    }

    // Throws instead of giving back a null, so a control without a widget fails its test at the
    // lookup. EXPECT_NO_THROW around this call therefore serves as a check that the widget is
    // still there.
    static Fl_Widget& WidgetOf(TControl& control) {
        auto* view = dynamic_cast<TControlView*>(control.Peer());
        if (!view) throw Exception("no widget for " + control.Name());
        return *view->Widget();
    }
    static TFormView& ViewOf(TForm& form) {
        auto* view = dynamic_cast<TFormView*>(form.Peer());
        if (!view) throw Exception("no window for " + form.Name());
        return *view;
    }

    TApplication App{nullptr};

private:
    TApplication* FSaved = Application;
};

// Inner lies in Panel1, so its place in the window is 10 + 5 = 15 from the left, while Button1
// lies directly on the form. Ende1 is inside Datei1, which makes Datei1 the menu's only top item.
constexpr const char* Description = R"(
TForm Probe {
    Left: 40  Top: 50  Width: 300  Height: 200
    Caption: "Probe"
    ShowHint: true
    Menu: Menu1
    TPanel Panel1 {
        Left: 10  Top: 20  Width: 150  Height: 80
        TButton Inner { Left: 5  Top: 6  Width: 60  Height: 25  Caption: "Innen" }
    }
    TButton Button1 { Left: 170  Top: 20  Width: 80  Height: 25  Caption: "Knopf" Hint: "Kurz|Lang" }
    TMainMenu Menu1 {
        TMenuItem Datei1 { Caption: "&Datei"  TMenuItem Ende1 { Caption: "&Ende" } }
    }
}
)";

TEST_F(Views, PropertiesShowAtOnce) {
    auto* form = new TForm(&App, Description);
    form->Show();
    TFormView& view = ViewOf(*form);
    EXPECT_STREQ(view.Window()->label(), "Probe");
    EXPECT_EQ(view.ClientTop(), MenuBarHeight);
    // The window is the client area (the outer size less the sizeable
    // frame, the caption bar and the menu bar) with FLTK's menu bar above.
    EXPECT_EQ(view.Window()->w(), 300 - 8);
    EXPECT_EQ(view.Window()->h(), 200 - 8 - 19 - 19 + MenuBarHeight);

    auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    Fl_Widget& w = WidgetOf(*button);
    EXPECT_EQ(w.x(), 170);
    EXPECT_EQ(w.y(), 20 + MenuBarHeight);
    EXPECT_STREQ(w.tooltip(), "Kurz");

    form->SetCaption("Neu");
    button->SetCaption("A@B");
    button->SetHint("Anders");
    button->SetBounds(100, 60, 70, 30);
    button->SetEnabled(false);
    EXPECT_STREQ(view.Window()->label(), "Neu");
    EXPECT_STREQ(w.label(), "A@@B");
    EXPECT_STREQ(w.tooltip(), "Anders");
    EXPECT_EQ(w.x(), 100);
    EXPECT_EQ(w.y(), 60 + MenuBarHeight);
    EXPECT_EQ(w.w(), 70);
    EXPECT_FALSE(w.active());

    form->SetShowHint(false);   // the button follows through ParentShowHint
    EXPECT_EQ(w.tooltip(), nullptr);
    form->SetBounds(60, 70, 320, 210);
    EXPECT_EQ(view.Window()->w(), 320 - 8);
    EXPECT_EQ(view.Window()->h(), 210 - 46 + MenuBarHeight);
    form->SetClientHeight(100);
    EXPECT_EQ(view.Window()->h(), 100 + MenuBarHeight);

    // Resized by hand: the model's outer size takes the frame around it.
    view.Window()->resize(60, 70, 400, 150 + MenuBarHeight);
    EXPECT_EQ((std::vector<int32_t>{form->ClientWidth(), form->ClientHeight(), form->Width(), form->Height()}),
              (std::vector<int32_t>{400, 150, 408, 196}));
}

TEST_F(Views, ControlsAddedMovedAndFreedWhileShown) {
    auto* form = new TForm(&App, Description);
    form->Show();
    auto* panel = dynamic_cast<TPanel*>(form->FindComponent("Panel1"));
    auto* inner = dynamic_cast<TButton*>(form->FindComponent("Inner"));
    ASSERT_TRUE(panel && inner);
    EXPECT_EQ(WidgetOf(*inner).parent(), &WidgetOf(*panel));
    // FLTK counts a child's position from the window and not from its group, so the view has to
    // add the panel's place to the control's own Left.
    EXPECT_EQ(WidgetOf(*inner).x(), 10 + 5);

    panel->SetLeft(30);   // the controls inside move with the panel
    EXPECT_EQ(WidgetOf(*inner).x(), 30 + 5);

    auto* added = new TLabel(form);
    added->SetBounds(12, 150, 60, 16);
    added->SetCaption("Neu");
    // Bounds and caption are set before the parent, so the label's new widget has to take up
    // values that were there before it. Its x is 30 + 12 = 42.
    added->SetParent(panel);
    Fl_Widget& label = WidgetOf(*added);
    EXPECT_EQ(label.parent(), &WidgetOf(*panel));
    EXPECT_STREQ(label.label(), "Neu");
    EXPECT_EQ(label.x(), 30 + 12);

    inner->SetParent(form);   // out of the panel, into the window
    EXPECT_EQ(WidgetOf(*inner).parent(), ViewOf(*form).Window());
    // Left stays 5 in the model while the panel's 30 falls away, so x goes from 35 to 5.
    EXPECT_EQ(WidgetOf(*inner).x(), 5);

    Fl_Group* panelGroup = WidgetOf(*panel).as_group();
    const int before = panelGroup->children();
    delete added;
    EXPECT_EQ(panelGroup->children(), before - 1);
    // Inner has left the panel by now, so freeing the panel must not take its widget along.
    delete panel;   // with its widget; the window keeps the others
    EXPECT_NO_THROW(WidgetOf(*inner));
}

// The indexes of the parts (`key`=N on lines of `kind`) that the view
// describes with a screen place: those in full view.
std::vector<int> InView(TControl& control, const std::string& kind, const std::string& key) {
    auto* view = dynamic_cast<TControlView*>(control.Peer());
    if (!view) throw Exception("no widget for " + control.Name());
    Fl::flush();   // drawn, as the state file is
    std::ostringstream out;
    view->DescribeParts(out, "id");
    std::istringstream in(out.str());
    std::vector<int> shown;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(kind + " ", 0) != 0 || line.find(" x=") == std::string::npos) continue;
        const size_t at = line.find(" " + key + "=");
        const int index = std::stoi(line.substr(at + key.size() + 2));
        if (shown.empty() || shown.back() != index) shown.push_back(index);
    }
    return shown;
}

template <class T>
T* Find(TComponent& owner, const char* name) {
    auto* c = dynamic_cast<T*>(owner.FindComponent(name));
    if (!c) throw Exception(std::string("no component ") + name);
    return c;
}

std::vector<int> Range(int first, int count) {
    std::vector<int> r;
    for (int i = 0; i < count; ++i) r.push_back(first + i);
    return r;
}

constexpr const char* ListDescription = R"(
TForm F {
    Width: 200  Height: 200
    TListBox L {
        Left: 8  Top: 8  Width: 120  Height: 57
        Items: ("Eins", "Zwei", "Drei", "Vier", "Fünf", "Sechs")
    }
}
)";

TEST_F(Views, AListShowsItsSelectedEntryScrolledNoFurtherThanNeeded) {
    // The lines in full view without a selection.
    int lines = 0;
    {
        TForm form(&App, ListDescription);
        form.Show();
        const std::vector<int> shown = InView(*Find<TListBox>(form, "L"), "entry", "index");
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), 0);
        lines = static_cast<int>(shown.size());
        ASSERT_GE(lines, 2);
        ASSERT_LT(lines, 6);
    }
    // Selected while the form was read or in OnCreate, before the window
    // was first shown.
    for (int selected : {0, 1, lines - 1, lines, 5}) {
        SCOPED_TRACE(testing::Message() << "selected before the window showed: " << selected);
        TForm form(&App, ListDescription);
        auto* list = Find<TListBox>(form, "L");
        list->SetItemIndex(selected);
        form.Show();
        EXPECT_EQ(InView(*list, "entry", "index"), Range(std::max(0, selected - lines + 1), lines));
    }
    // Selected while it shows: up to the top, down into view, within view.
    TForm form(&App, ListDescription);
    auto* list = Find<TListBox>(form, "L");
    list->SetItemIndex(5);
    form.Show();
    list->SetItemIndex(0);
    EXPECT_EQ(InView(*list, "entry", "index"), Range(0, lines));
    list->SetItemIndex(lines);
    EXPECT_EQ(InView(*list, "entry", "index"), Range(1, lines));
    list->SetItemIndex(1);
    EXPECT_EQ(InView(*list, "entry", "index"), Range(1, lines));
    list->Items()->Add("Sieben");   // new items keep the selection in view
    list->SetItemIndex(6);
    EXPECT_EQ(InView(*list, "entry", "index"), Range(7 - lines, lines));
}

TEST_F(Views, AGridShowsItsCurrentRecordScrolledNoFurtherThanNeeded) {
    TTempDir dir;
    const std::string db = dir.File("grid.db");
    RunSql(db, R"(CREATE TABLE "ROWS" (ID INTEGER PRIMARY KEY, Name VARCHAR(10));
                  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12)
                  INSERT INTO "ROWS" SELECT i, 'Zeile ' || i FROM n;)");
    const std::string description = R"(
TForm F {
    Width: 300  Height: 200
    TDBGrid G { Left: 8  Top: 8  Width: 250  Height: 113  DataSource: S }
    TTable T { DatabaseName: ")" + db + R"("  TableName: "ROWS"  Active: true }
    TDataSource S { DataSet: T }
}
)";
    auto showAt = [&](int record) {
        auto* form = new TForm(&App, description);
        auto* table = Find<TTable>(*form, "T");
        table->MoveBy(record);
        form->Show();
        return form;
    };
    int rows = 0;
    {
        TForm* form = showAt(0);
        const std::vector<int> shown = InView(*Find<TDBGrid>(*form, "G"), "cell", "record");
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), 0);
        rows = static_cast<int>(shown.size());
        ASSERT_GE(rows, 2);
        ASSERT_LT(rows, 12);
        delete form;
    }
    for (int current : {1, rows - 1, rows, 11}) {
        SCOPED_TRACE(testing::Message() << "current record before the window showed: " << current);
        TForm* form = showAt(current);
        auto* grid = Find<TDBGrid>(*form, "G");
        EXPECT_EQ(grid->SelectedRecord(), current);
        EXPECT_EQ(InView(*grid, "cell", "record"), Range(std::max(0, current - rows + 1), rows));
        if (current == 11) {   // while it shows: within view, then up to the top
            Find<TTable>(*form, "T")->MoveBy(-1);
            EXPECT_EQ(InView(*grid, "cell", "record"), Range(12 - rows, rows));
            Find<TTable>(*form, "T")->First();
            EXPECT_EQ(InView(*grid, "cell", "record"), Range(0, rows));
        }
        delete form;
    }
}

// What the file dialog looked like when it opened: where it stood, and the
// texts that do not fit their places ("widget: text").
struct TChooserLook {
    int X = -1, Y = -1, W = 0, H = 0;
    std::vector<std::string> Cut;
};

void LookAt(Fl_Group& group, TChooserLook& look) {
    for (int i = 0; i < group.children(); ++i) {
        Fl_Widget& w = *group.child(i);
        if (!w.visible()) continue;
        int text = 0, h = 0;
        if (w.label() && *w.label()) {
            fl_font(w.labelfont(), w.labelsize());
            w.measure_label(text, h);
        }
        const bool push = dynamic_cast<Fl_Button*>(&w) && !dynamic_cast<Fl_Light_Button*>(&w);
        const bool outsideLeft = (w.align() & FL_ALIGN_LEFT) && !(w.align() & FL_ALIGN_INSIDE);
        if ((push && text + 8 > w.w()) || (text > 0 && outsideLeft && w.x() - text - 2 < group.x()))
            look.Cut.push_back(w.label());
        if (Fl_Group* inner = w.as_group(); inner && !dynamic_cast<Fl_Browser_*>(inner)) LookAt(*inner, look);
    }
}

TEST_F(Views, FileDialogsOpenCentredOverTheirFormWithRoomForTheirTexts) {
    auto* form = new TForm(&App, R"(
TForm F {
    Left: 200  Top: 150  Width: 517  Height: 295
    TSaveDialog Save1 { Filter: "Texte|*.txt" }
})");
    form->Show();
    const Fl_Window& window = *ViewOf(*form).Window();
    TChooserLook look;
    Fl::add_timeout(0.0, [](void* data) {
        const TShownChooser* chooser = ShownChooser();
        if (!chooser || !chooser->Window) return;
        auto& look = *static_cast<TChooserLook*>(data);
        Fl_Window& w = *chooser->Window;
        look = {w.x(), w.y(), w.w(), w.h(), {}};
        LookAt(w, look);
        w.do_callback();   // the close command: cancels
    }, &look);
    EXPECT_FALSE(Find<TSaveDialog>(*form, "Save1")->Execute());
    ASSERT_GT(look.W, 0) << "the dialog did not open";
    EXPECT_EQ(look.X, window.x() + (window.w() - look.W) / 2);
    EXPECT_EQ(look.Y, std::max(0, window.y() + (window.h() - look.H) / 2));
    EXPECT_EQ(look.Cut, std::vector<std::string>{});
}

TEST_F(Views, TheMenuBarComesAndGoesWithTheMenusItems) {
    auto* form = new TForm(&App, Description);
    form->Show();
    TFormView& view = ViewOf(*form);
    auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
    auto* datei = dynamic_cast<TMenuItem*>(form->FindComponent("Datei1"));
    ASSERT_TRUE(button && datei && view.MenuBar());
    EXPECT_STREQ(view.MenuBar()->menu()[0].label(), "&Datei");

    datei->SetCaption("&File");
    EXPECT_STREQ(view.MenuBar()->menu()[0].label(), "&File");

    datei->SetVisible(false);   // nothing left to show: no bar, the controls move up
    EXPECT_EQ(view.MenuBar(), nullptr);
    EXPECT_EQ(WidgetOf(*button).y(), 20);
    EXPECT_EQ(view.Window()->h(), form->ClientHeight());

    datei->SetVisible(true);
    ASSERT_NE(view.MenuBar(), nullptr);
    EXPECT_EQ(WidgetOf(*button).y(), 20 + MenuBarHeight);

    delete form->FindComponent("Menu1");
    EXPECT_EQ(view.MenuBar(), nullptr);
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_EQ(view.Window()->h(), 200 - 27);   // the outer size holds no menu bar now
}

// A form that deletes itself in its button's click handler, which frees the button's control while
// the callback of its widget is still running.
class TSelfFreeing : public TForm {
    LANX_CLASS(TSelfFreeing)
public:
    explicit TSelfFreeing(TComponent* owner) : TForm(owner) {
        // Free1 and FreeClick are found by the names registered below, so the strings there must
        // match this text.
        ReadForm(R"(TSelfFreeing Self { TButton Free1 { Caption: "Weg" OnClick: FreeClick } })");
    }
    TButton* Free1 = nullptr;
    void FreeClick(TObject*) { delete this; }
};

LANX_REGISTER(TSelfFreeing, TForm, b) {
    b.Field("Free1", &TSelfFreeing::Free1);
    b.Method("FreeClick", &TSelfFreeing::FreeClick);
}

TEST_F(Views, AHandlerMayFreeTheFormWhoseButtonItRunsFor) {
    auto* form = new TSelfFreeing(&App);
    form->Show();
    Fl_Widget& button = WidgetOf(*form->Free1);
    // Counted after Show, so this form's own view is included and exactly one must be gone
    // afterwards.
    const size_t forms = TFormView::All().size();
    button.do_callback();   // as a click does
    EXPECT_EQ(App.ComponentCount(), 0);
    EXPECT_EQ(TFormView::All().size(), forms - 1);
    Fl::wait(0);   // the widgets go now, after the callback
}

// Neither round sets a modal result: the first hides the window, the second terminates the
// application. Both must end the loop with mrCancel and not hang.
TEST_F(Views, AModalFormEndsWhenItsWindowGoesOrTheApplicationTerminates) {
    auto* form = new TForm(&App, Description);
    auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
    button->SetOnClick([form](TObject*) { ViewOf(*form).Window()->hide(); });
    // The button is pressed by the modal loop's first turn (an FLTK timeout
    // without delay is an event of that loop).
    bool pressed = false;
    // Runs inside ShowModal, when the button has its widget but the loop has not yet begun. The
    // flag keeps a further OnShow from pressing again; it is cleared before the second round.
    form->SetOnShow([&](TObject*) {
        if (pressed) return;
        pressed = true;
        Fl::add_timeout(0.0, [](void* data) { static_cast<Fl_Widget*>(data)->do_callback(); }, &WidgetOf(*button));
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_FALSE(form->Visible());

    button->SetOnClick([this](TObject*) { App.Terminate(); });
    pressed = false;
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST_F(Views, AnExceptionInAHandlerShowsTheDefaultHandlersBoxAndGoesOn) {
    auto* form = new TForm(&App, Description);
    form->Show();
    auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
    button->SetOnClick([](TObject*) { throw Exception("Kaputt"); });
    // Answers the box in the first turn of its loop, and remembers what it
    // said.
    struct TAnswer {
        // FLTK timeouts take a plain function and a pointer, hence a static method that gets the
        // string through data.
        static void Run(void* data) {
            auto* seen = static_cast<std::string*>(data);
            for (const TShownBox* box : ShownBoxes()) {
                *seen = box->Text + " | " + (box->Window->label() ? box->Window->label() : "");
                // Pressing a button ends the box's loop; without it the callback below would never
                // return.
                box->Buttons.front()->do_callback();
            }
        }
    };
    std::string seen;
    // Must be queued before the click, because the click does not come back until the box has been
    // answered.
    Fl::add_timeout(0.0, TAnswer::Run, &seen);
    EXPECT_NO_THROW(WidgetOf(*button).do_callback());
    EXPECT_EQ(seen, "Kaputt | " + App.Title());
    EXPECT_TRUE(ShownBoxes().empty());
    // The error box is gone but the form is still open: the exception ended the handler and
    // nothing else.
    EXPECT_TRUE(ViewOf(*form).Window()->shown());
}

}  // namespace
