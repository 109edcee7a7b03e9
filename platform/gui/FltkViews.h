// Inside the FLTK backend: the peers that keep widgets in step with the
// model. A form's peer owns its window and the menu bar; each control's peer
// owns its widget, which stands in the widget of the control's parent.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Backend.h"
#include "Controls.h"
#include "DBTables.h"
#include "Dialogs.h"
#include "Forms.h"
#include "Menus.h"

// After the model's headers: FLTK's X11 headers define macros with common
// names.
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>

namespace lanx::gui {

// The height of a form's menu bar; the form's client area (its controls)
// begins below it.
inline constexpr int MenuBarHeight = 24;

// Runs a handler of the model from an FLTK callback: through the
// application's DispatchEvent (an exception goes to the default handler),
// and nothing escapes into FLTK.
void Guard(const std::function<void()>& handler);

class TFormView;

// What the peers of forms and controls share.
class TView : public TComponentPeer {
public:
    virtual TFormView& FormView() = 0;
    // The group that the widgets of the controls it holds stand in
    // (nullptr: it holds none).
    virtual Fl_Group* Container() = 0;
};

// The view of a control; widgets know theirs through this link, which the
// view clears when it goes (a widget is deleted later, outside its
// callback).
struct TViewLink {
    class TControlView* View = nullptr;
};

class TControlView : public TView {
public:
    // The view for the control's class; its widget stands in the widget of
    // the control's parent.
    static TControlView* Create(TControl& control, TFormView& form);
    ~TControlView() override;

    TControl& Control() const { return FControl; }
    Fl_Widget* Widget() const { return FWidget; }
    TFormView& FormView() override { return FForm; }
    Fl_Group* Container() override;

    void Changed(TComponent& sender, std::string_view property) override;
    void Destroying(TComponent& sender) override;

    // Puts the widget, and those of the controls it holds, at the places
    // the model gives.
    void Place();
    // Applies every property of the control.
    void SyncAll();
    // For the state file: the lines that describe the parts of the widget
    // (list entries, grid titles and cells, with their screen places), each
    // beginning with its kind and then `id`.
    virtual void DescribeParts(std::ostream& out, const std::string& id);
    // For the state file: the text the widget shows as FLTK holds it (its
    // label; an input field's value), to compare with the model's.
    virtual std::string DrawnText() const;

protected:
    TControlView(TControl& control, TFormView& form, Fl_Widget* widget);
    // Text, font, colour and what only this kind of control has.
    virtual void SyncText();
    virtual void SyncFont();
    virtual void SyncColor();
    virtual void SyncOther(std::string_view property);

private:
    void SyncTooltip();
    void SyncVisible();
    void Reparent();
    TControl& FControl;
    TFormView& FForm;
    Fl_Widget* FWidget;
    std::string FTooltip;
};

// The form's window: it owns the widgets of the form's controls (through
// their views) and its menu bar.
class TFormWindow;

class TFormView : public TView {
public:
    explicit TFormView(TForm& form);
    ~TFormView() override;

    // The forms shown by the backend (for the state file), in order of
    // creation.
    static const std::vector<TFormView*>& All();

    TForm& Form() const { return FForm; }
    Fl_Double_Window* Window() const;
    TFormView& FormView() override { return *this; }
    Fl_Group* Container() override;
    Fl_Menu_Bar* MenuBar() const { return FMenuBar; }
    // The menu's top items as the bar shows them.
    const std::vector<TMenuItem*>& BarItems() const { return FBarItems; }

    void Show();
    void Hide();
    // The offset of the client area in the window (the menu bar's height).
    int ClientTop() const { return FMenuBar ? MenuBarHeight : 0; }

    void Changed(TComponent& sender, std::string_view property) override;
    void Destroying(TComponent& sender) override;

    // Creates views for the controls in `parent` that have none (and for
    // those they hold) and orders the widgets as the model has them.
    void AddViews(TWinControl& parent);
    // The window's user resized or moved it.
    void WindowMoved(int x, int y, int w, int h);
    // The window's close command and the Enter and Escape keys.
    void CloseCommand();
    bool PressDefaultButton(bool cancel);

private:
    friend class TFormWindow;
    void SyncBounds();
    void SyncBorder();
    // The Motif hints of the form's border style and icons.
    void SyncWindowManagerHints();
    void SetMenu(TMainMenu* menu);
    void BuildMenu();
    void PlaceChildren(TWinControl& parent);
    TForm& FForm;
    TFormWindow* FWindow;
    TMainMenu* FMenu = nullptr;
    Fl_Menu_Bar* FMenuBar = nullptr;
    std::vector<Fl_Menu_Item> FMenuItems;
    std::deque<std::string> FMenuLabels;
    std::vector<TMenuItem*> FBarItems;
    bool FSyncing = false;
};

// The backend's state file for end-to-end tests (FltkState.cpp).
void StartStateFile(const std::string& path);
// A text in the state file: quoted, with \" \\ \n \r \t escaped.
std::string StateText(std::string_view text);
// " x=.. y=.. w=.. h=..": a place inside the widget's window on the screen.
std::string StatePlace(Fl_Widget& widget, int x, int y, int w, int h);

// Message boxes and file dialogs (FltkDialogs.cpp).
TModalResult ShowMessageBox(const std::string& text, const std::string& title, TMsgDlgType type,
                            TMsgDlgButtons buttons);
std::optional<std::string> RunFileDialog(TOpenDialog& dialog, bool save);
// Gives the file chooser its German texts (once, at installation).
void SetChooserTexts();

// A message box on screen, for the state file.
struct TShownBox {
    Fl_Window* Window = nullptr;
    Fl_Widget* Icon = nullptr;
    std::string Text;
    std::vector<Fl_Widget*> Buttons;
};
const std::vector<TShownBox*>& ShownBoxes();
// The file chooser while one is open: its title and the name chosen so far.
struct TShownChooser {
    std::string Title;
    std::function<std::string()> Value;
    Fl_Window* Window = nullptr;
};
const TShownChooser* ShownChooser();

// While an operation waits for a database that another connection keeps
// locked (platform/db's busy notice): a small window that says so, on top
// of everything, drawn at once (the wait holds the program's one thread, so
// no event is handled meanwhile); it goes when the program turns to its
// event loop again, or when the wait gives up.
void ShowBusyWait(const TBusyWait& wait);
// The window while it is shown, for the state file.
struct TShownBusy {
    Fl_Window* Window = nullptr;
    std::string Text;
};
const TShownBusy* ShownBusyWait();

// Writes the state file now (when there is one), as after handled events.
void WriteStateNow();

}  // namespace lanx::gui
