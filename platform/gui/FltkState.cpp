// The state file for end-to-end tests: what the windows show, one line per
// thing, rewritten (through a temporary file and a rename) whenever it
// changed. Places are screen coordinates.

#include <cstdio>
#include <sstream>
#include <string>

#include "Buttons.h"
#include "DBGrids.h"
#include "ExtCtrls.h"
#include "FltkViews.h"
#include "GuiConvert.h"
#include "StdCtrls.h"

// FLTK after the model (its X11 headers define macros with common names).
#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>

namespace lanx::gui {

namespace {

// Target of the state file, set by StartStateFile; while it is empty, WriteStateNow does nothing.
std::string gPath;
// The content last renamed into place. Write compares against it and skips the disk when nothing
// changed. It starts empty, so no file appears until State has something to report.
std::string gWritten;

}  // namespace

// Quotes a text so that it stays on one line and ends at its first unescaped quote: the text a"b
// followed by a line feed becomes "a\"b\n". Other bytes pass unchanged, including those of
// multi-byte UTF-8 characters, which never equal the ASCII cases here.
std::string StateText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

// FLTK places a widget relative to its window, but a top-level window relative to the screen. So
// the window's origin is added for plain widgets only: a widget at 10,20 in a window at 100,50
// gives x=110 y=70.
std::string StatePlace(Fl_Widget& widget, int x, int y, int w, int h) {
    const Fl_Window* win = widget.as_window() ? widget.as_window() : widget.window();
    if (win && !widget.as_window()) {
        x += win->x();
        y += win->y();
    }
    return " x=" + std::to_string(x) + " y=" + std::to_string(y) + " w=" + std::to_string(w) + " h=" + std::to_string(h);
}

namespace {

void Place(std::ostream& out, Fl_Widget& w) { out << StatePlace(w, w.x(), w.y(), w.w(), w.h()); }

// Shown: the widget and every group above it are visible.
bool Shown(Fl_Widget& w) { return w.visible_r() && (!w.window() || w.window()->shown()); }

// Writes one line per child control, then descends into children that can hold controls
// themselves. A control without a view is skipped together with everything inside it.
void Controls(std::ostream& out, const std::string& form, const TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        const TControl& c = *parent.Controls(i);
        const auto* view = dynamic_cast<const TControlView*>(c.Peer());
        if (!view) continue;
        Fl_Widget& w = *view->Widget();
        const std::string id = "form=" + form + " name=" + c.Name();
        out << "control " << id << " class=" << c.ClassName();
        Place(out, w);
        // The text comes from the model and drawn from the view, so a test can tell whether the
        // two agree. A control counts as enabled only if its parents are active too.
        out << " shown=" << Shown(w) << " enabled=" << (w.active_r() ? 1 : 0) << " text=" << StateText(c.Caption())
            << " drawn=" << StateText(view->DrawnText()) << " tooltip=" << StateText(w.tooltip() ? w.tooltip() : "");
        if (w.image()) out << " image=" << w.image()->w() << "x" << w.image()->h();
        if (w.deimage()) out << " deimage=" << w.deimage()->w() << "x" << w.deimage()->h();
        if (const auto* panel = dynamic_cast<const TCustomPanel*>(&c))
            out << " bevelouter=" << panel->BevelOuter() << " bevelinner=" << panel->BevelInner();
        out << "\n";
        // The parts get the same id as their control, so their lines can be matched to it.
        const_cast<TControlView*>(view)->DescribeParts(out, id);
        if (const auto* win = dynamic_cast<const TWinControl*>(&c)) Controls(out, form, *win);
    }
}

void Menu(std::ostream& out, const TFormView& view) {
    Fl_Menu_Bar* bar = view.MenuBar();
    if (!bar || !bar->menu()) return;
    const Fl_Window* win = bar->window();
    // As Fl_Menu_Bar lays its titles out.
    int x = bar->x() + 6;
    const Fl_Menu_Item* m = bar->menu();
    // Walks the model's items and FLTK's menu array in step, so both must list the titles in the
    // same order. An entry without text ends the array.
    for (const TMenuItem* item : view.BarItems()) {
        if (!m || !m->text) break;
        // With a bar at x 0 and a first title measuring 30, that title starts at 6 and is 46 wide,
        // so the second starts at 52.
        const int w = m->measure(nullptr, bar) + 16;
        out << "menu form=" << view.Form().Name() << " name=" << item->Name() << " text=" << StateText(item->Caption())
            << " drawn=" << StateText(ShownLabel(m->text)) << " x=" << (win ? win->x() : 0) + x << " y=" << (win ? win->y() : 0) + bar->y() << " w=" << w
            << " h=" << bar->h() << "\n";
        x += w;
        // Skips the entries of the title's submenu, which sit in the same array.
        m = m->next();
    }
}

std::string State() {
    std::ostringstream out;
    for (const TFormView* view : TFormView::All()) {
        Fl_Window& w = *view->Window();
        const TForm& form = view->Form();
        out << "form name=" << form.Name() << " class=" << form.ClassName() << " title=" << StateText(w.label() ? w.label() : "")
            << " caption=" << StateText(form.Caption());
        Place(out, w);
        out << " shown=" << (w.shown() ? 1 : 0) << " modal=" << (w.modal() ? 1 : 0) << " clienttop=" << view->ClientTop()
            << "\n";
        // A hidden form keeps its form line, but its menu and controls are left out.
        if (!w.shown()) continue;
        Menu(out, *view);
        Controls(out, form.Name(), form);
    }
    int index = 0;
    // A box opened on top of another is added last, so the highest index is the innermost one.
    for (const TShownBox* box : ShownBoxes()) {
        out << "message index=" << index << " title=" << StateText(box->Window->label() ? box->Window->label() : "")
            << " text=" << StateText(box->Text) << " icon=" << StateText(box->Icon && box->Icon->label() ? box->Icon->label() : "");
        Place(out, *box->Window);
        out << "\n";
        for (Fl_Widget* b : box->Buttons) {
            out << "button message=" << index << " text=" << StateText(b->label() ? b->label() : "");
            Place(out, *b);
            out << "\n";
        }
        ++index;
    }
    if (const TShownChooser* chooser = ShownChooser())
        out << "chooser title=" << StateText(chooser->Title) << " value=" << StateText(chooser->Value()) << "\n";
    const TShownBusy* busy = ShownBusyWait();
    if (busy) {
        out << "busy title=" << StateText(busy->Window->label() ? busy->Window->label() : "")
            << " text=" << StateText(busy->Text);
        Place(out, *busy->Window);
        out << "\n";
    }
    // Tells which windows already have a line, so that the loop below doesn't list them twice. The
    // file chooser isn't among them: its own line carries no place, which its window line
    // supplies.
    auto ours = [busy](const Fl_Window* w) {
        if (busy && busy->Window == w) return true;
        for (const TFormView* view : TFormView::All())
            if (view->Window() == w) return true;
        for (const TShownBox* box : ShownBoxes())
            if (box->Window == w) return true;
        return false;
    };
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (!w->shown() || ours(w)) continue;
        if (w->tooltip_window()) {
            out << "tooltip";
            Place(out, *w);
            // The text is taken from the widget the tip belongs to, not from the tip's window.
            const Fl_Widget* owner = Fl_Tooltip::current();
            out << " text=" << StateText(owner && owner->tooltip() ? owner->tooltip() : "") << "\n";
        } else if (w->menu_window()) {
            out << "popup";
            Place(out, *w);
            out << "\n";
        } else {
            out << "window title=" << StateText(w->label() ? w->label() : "");
            Place(out, *w);
            out << "\n";
        }
    }
    return out.str();
}

void Write(void*) {
    try {
        // Drawn first, so that what the file says is on the screen.
        Fl::flush();
        std::string state = State();
        if (state == gWritten) return;
        const std::string temp = gPath + ".tmp";
        if (FILE* f = std::fopen(temp.c_str(), "wb")) {
            // A short write, or a failing close or rename, leaves gWritten as it was, so the next
            // call tries again.
            const bool ok = std::fwrite(state.data(), 1, state.size(), f) == state.size();
            if (std::fclose(f) == 0 && ok && std::rename(temp.c_str(), gPath.c_str()) == 0) gWritten = std::move(state);
        }
    } catch (...) {
        // The state file serves tests; it never stops the program.
    }
}

}  // namespace

void StartStateFile(const std::string& path) {
    gPath = path;
    // FLTK runs checks on each turn of its event loop, including the nested loops of modal forms,
    // message boxes and the chooser.
    Fl::add_check(Write);
}

// For moments when no event loop turns, such as a busy wait, where the check would not run.
void WriteStateNow() {
    if (!gPath.empty()) Write(nullptr);
}

}  // namespace lanx::gui
