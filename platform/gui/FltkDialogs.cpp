// Message boxes and the open and save dialogs.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Dialogs.h"
#include "FltkViews.h"
#include "GuiConvert.h"

// FLTK after the model (its X11 headers define macros with common names).
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

namespace lanx::gui {

namespace {

// The open boxes, oldest first: a handler that runs while one box waits can open another. The
// entries point at locals of ShowMessageBox, which takes them out before it returns.
std::vector<TShownBox*>& Boxes() {
    static std::vector<TShownBox*> boxes;
    return boxes;
}

// Returned by reference so that RunFileDialog can set and clear it; null while no chooser is open.
TShownChooser*& Chooser() {
    static TShownChooser* chooser = nullptr;
    return chooser;
}

// The box's icon: a round badge with the type's sign.
void SetIcon(Fl_Box& icon, TMsgDlgType type) {
    struct TSign {
        uchar R, G, B;
        Fl_Color Text;
        const char* Sign;
    };
    // Indexed by the type's number, so the rows must stay in the order of TMsgDlgType.
    static const TSign signs[] = {
        {0xFF, 0xFF, 0x00, FL_BLACK, "!"},   // mtWarning
        {0xFF, 0x00, 0x00, FL_WHITE, "X"},   // mtError
        {0x00, 0x00, 0xFF, FL_WHITE, "i"},   // mtInformation
        {0x00, 0x00, 0xFF, FL_WHITE, "?"},   // mtConfirmation
    };
    // A type outside the table leaves the icon as it is, and the table is not read beyond its
    // ends.
    if (type < mtWarning || type > mtConfirmation) return;
    const TSign& sign = signs[type];
    icon.box(FL_OVAL_BOX);
    icon.labelfont(FL_TIMES_BOLD);
    icon.labelsize(26);
    icon.color(fl_rgb_color(sign.R, sign.G, sign.B));
    icon.labelcolor(sign.Text);
    icon.label(sign.Sign);
}

// What closing the box without a button gives.
TModalResult CancelResult(TMsgDlgButtons buttons) {
    // Cancel wins over No, and No over OK: a box with Yes and No gives mrNo, one with just Yes
    // gives mrCancel.
    if (buttons.Contains(mbCancel)) return mrCancel;
    if (buttons.Contains(mbNo)) return mrNo;
    if (buttons.Contains(mbOK)) return mrOk;
    return mrCancel;
}

// Callback data of one button: what it answers, and where the waiting ShowMessageBox reads the
// answer.
struct TBoxButton {
    TModalResult Result = mrNone;
    TModalResult* Answer = nullptr;
};

// The width of a widget's label in its own font.
int LabelWidth(const Fl_Widget& widget) {
    if (!widget.label() || !*widget.label()) return 0;
    int w = 0, h = 0;
    fl_font(widget.labelfont(), widget.labelsize());
    widget.measure_label(w, h);
    return w;
}

// Check, round and light buttons draw their label beside their box.
bool IsCheckButton(const Fl_Widget& w) { return dynamic_cast<const Fl_Light_Button*>(&w) != nullptr; }
bool IsPushButton(const Fl_Widget& w) { return dynamic_cast<const Fl_Button*>(&w) && !IsCheckButton(w); }

bool SameRow(const Fl_Widget& a, const Fl_Widget& b) { return a.y() < b.y() + b.h() && b.y() < a.y() + a.h(); }

// Makes room for the texts of a group's widgets, for labels longer than
// the layout was made for (German ones): a label outside to the left gets
// the space it needs before its widget (which keeps its right edge), a push
// button grows to the left and pushes the buttons before it in its row, a
// check button grows to the right as far as the next widget in its row.
void FitTexts(Fl_Group& group) {
    constexpr int labelGap = 6, buttonPadding = 16, checkBox = 26;
    std::vector<Fl_Widget*> children;
    for (int i = 0; i < group.children(); ++i) children.push_back(group.child(i));
    std::sort(children.begin(), children.end(), [](Fl_Widget* a, Fl_Widget* b) { return a->x() > b->x(); });
    for (size_t i = 0; i < children.size(); ++i) {
        Fl_Widget& w = *children[i];
        if (!w.visible()) continue;
        const int text = LabelWidth(w);
        if (IsPushButton(w) && w.w() < text + buttonPadding) {
            const int grow = text + buttonPadding - w.w();
            w.resize(w.x() - grow, w.y(), w.w() + grow, w.h());
            // Those to its left in the row keep their distance.
            for (size_t j = i + 1; j < children.size(); ++j) {
                Fl_Widget& left = *children[j];
                if (left.visible() && SameRow(left, w) && IsPushButton(left))
                    left.resize(left.x() - grow, left.y(), left.w(), left.h());
            }
        } else if (IsCheckButton(w) && w.w() < text + checkBox) {
            int room = group.x() + group.w() - w.x();
            for (Fl_Widget* other : children)
                if (other != &w && other->visible() && other->x() > w.x() && SameRow(*other, w))
                    room = std::min(room, other->x() - w.x());
            w.resize(w.x(), w.y(), std::max(w.w(), std::min(text + checkBox, room)), w.h());
        } else if (text > 0 && (w.align() & FL_ALIGN_LEFT) && !(w.align() & FL_ALIGN_INSIDE)) {
            const int need = group.x() + text + labelGap - w.x();
            if (need > 0) w.resize(w.x() + need, w.y(), std::max(1, w.w() - need), w.h());
        }
        if (Fl_Group* inner = w.as_group(); inner && !dynamic_cast<Fl_Browser_*>(inner)) FitTexts(*inner);
    }
}

// The place of a dialog w x h centred over the form that owns it (else the
// main form, else the screen), within the screen.
void CentreOver(const TComponent* owner, int w, int h, int& x, int& y) {
    const Fl_Window* over = nullptr;
    for (const TComponent* c : {owner, static_cast<const TComponent*>(Application ? Application->MainForm() : nullptr)}) {
        const auto* form = dynamic_cast<const TForm*>(c);
        const auto* view = form ? dynamic_cast<const TFormView*>(form->Peer()) : nullptr;
        if (view && view->Window()->shown()) {
            over = view->Window();
            break;
        }
    }
    x = over ? over->x() + (over->w() - w) / 2 : (Fl::w() - w) / 2;
    y = over ? over->y() + (over->h() - h) / 2 : (Fl::h() - h) / 2;
    x = std::max(0, std::min(x, Fl::w() - w));
    y = std::max(0, std::min(y, Fl::h() - h));
}

}  // namespace

namespace {

struct TBusyWindow {
    Fl_Window* Window = nullptr;
    Fl_Box* Label = nullptr;
    TShownBusy Shown;
};

TBusyWindow& Busy() {
    static TBusyWindow busy;   // made at the first wait, kept for the program's life
    return busy;
}

void HideBusyWait(void* = nullptr) {
    Fl::remove_check(HideBusyWait);
    if (Busy().Window) Busy().Window->hide();
}

}  // namespace

void ShowBusyWait(const TBusyWait& wait) {
    TBusyWindow& busy = Busy();
    if (wait.GaveUp) {
        HideBusyWait();
        WriteStateNow();
        return;
    }
    if (!busy.Window) {
        Fl_Group::current(nullptr);
        busy.Window = new Fl_Window(460, 76, "Datenbank gesperrt");
        busy.Window->box(FL_BORDER_BOX);
        busy.Label = new Fl_Box(12, 10, 436, 20);
        busy.Label->labelsize(13);
        busy.Label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
        busy.Window->end();
        // Not the window manager's: shown and drawn at once, above all.
        busy.Window->set_override();
        busy.Shown.Window = busy.Window;
    }
    busy.Shown.Text = "Die Datenbank \"" + wait.Database + "\" ist von einem anderen Benutzer gesperrt.\n" +
                      "Das Programm wartet (" + std::to_string(wait.WaitedMs / 1000) + "," +
                      std::to_string(wait.WaitedMs / 100 % 10) + " s von höchstens " +
                      std::to_string((wait.TimeoutMs + 999) / 1000) + " s).";
    const std::string label = MessageText(busy.Shown.Text);
    busy.Label->copy_label(label.c_str());
    if (!busy.Window->shown()) {
        int w = busy.Label->w(), h = 0;
        fl_font(busy.Label->labelfont(), busy.Label->labelsize());
        fl_measure(label.c_str(), w, h);
        busy.Label->size(busy.Label->w(), std::max(h, 20));
        busy.Window->size(busy.Window->w(), busy.Label->h() + 20);
        int x = 0, y = 0;
        CentreOver(nullptr, busy.Window->w(), busy.Window->h(), x, y);
        busy.Window->position(x, y);
        busy.Window->show();
        Fl::add_check(HideBusyWait);   // the next turn of the event loop
        // FLTK draws a new window at its first expose event, which only the
        // event loop would handle: that one event is handled here (no
        // window manager stands in between, so it comes at once).
        XSync(fl_display, False);
        XEvent event;
        while (XCheckWindowEvent(fl_display, fl_xid(busy.Window), ExposureMask, &event)) fl_handle(event);
    }
    busy.Window->redraw();
    Fl::flush();
    WriteStateNow();
}

const TShownBusy* ShownBusyWait() {
    const TBusyWindow& busy = Busy();
    return busy.Window && busy.Window->shown() ? &busy.Shown : nullptr;
}

const std::vector<TShownBox*>& ShownBoxes() { return Boxes(); }
const TShownChooser* ShownChooser() { return Chooser(); }

TModalResult ShowMessageBox(const std::string& text, const std::string& title, TMsgDlgType type,
                            TMsgDlgButtons buttons) {
    std::vector<TMsgDlgBtn> order;
    for (int b = mbYes; b <= mbAll; ++b)
        if (buttons.Contains(static_cast<TMsgDlgBtn>(b))) order.push_back(static_cast<TMsgDlgBtn>(b));
    if (order.empty()) order.push_back(mbOK);

    const std::string message = MessageText(text);
    const int margin = 12, iconSize = 40, buttonH = 26, gap = 8;
    int buttonW = 80;   // or wider, for the widest caption
    fl_font(FL_HELVETICA, 13);
    for (TMsgDlgBtn b : order)
        buttonW = std::max(buttonW, static_cast<int>(fl_width(MsgDlgButtonCaption(b).c_str())) + 20);
    const bool hasIcon = type != mtCustom;
    fl_font(FL_HELVETICA, 13);
    int textW = 0, textH = 0;
    fl_measure(message.c_str(), textW, textH);
    if (textW > 420) {
        textW = 420;
        textH = 0;
        fl_measure(message.c_str(), textW, textH);
    }
    textW += 10;   // the label keeps 3 pixels free on either side
    textH = std::max(textH, hasIcon ? iconSize : 16);
    const int textX = margin + (hasIcon ? iconSize + margin : 0);
    const int buttonsW = static_cast<int>(order.size()) * buttonW + (static_cast<int>(order.size()) - 1) * gap;
    const int width = std::max({textX + textW + margin, buttonsW + 2 * margin, 200});
    const int height = margin + textH + margin + buttonH + margin;

    TModalResult answer = mrNone;
    Fl_Group::current(nullptr);
    Fl_Window window((Fl::w() - width) / 2, (Fl::h() - height) / 2, width, height);
    window.copy_label(title.c_str());
    TShownBox shown{&window, nullptr, message, {}};
    Fl_Box* icon = nullptr;
    if (hasIcon) {
        icon = new Fl_Box(margin, margin, iconSize, iconSize);
        SetIcon(*icon, type);
        shown.Icon = icon;
    }
    auto* label = new Fl_Box(textX, margin, textW, textH);
    label->copy_label(message.c_str());
    label->labelfont(FL_HELVETICA);
    label->labelsize(13);
    label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    std::vector<TBoxButton> results(order.size());
    int x = (width - buttonsW) / 2;
    for (size_t i = 0; i < order.size(); ++i) {
        auto* button = new Fl_Button(x, height - margin - buttonH, buttonW, buttonH);
        button->copy_label(LabelText(MsgDlgButtonCaption(order[i])).c_str());
        button->labelsize(13);
        results[i] = {MsgDlgButtonResult(order[i]), &answer};
        button->callback(
            [](Fl_Widget* w, void* data) {
                auto* r = static_cast<TBoxButton*>(data);
                *r->Answer = r->Result == mrNone ? mrCancel : r->Result;
                w->window()->hide();
            },
            &results[i]);
        shown.Buttons.push_back(button);
        x += buttonW + gap;
    }
    window.end();
    window.set_modal();
    const TModalResult cancel = CancelResult(buttons);
    window.callback([](Fl_Widget* w, void*) { w->hide(); });
    Boxes().push_back(&shown);
    window.show();
    if (!shown.Buttons.empty()) shown.Buttons.front()->take_focus();
    while (window.shown()) Fl::wait();
    Boxes().erase(std::remove(Boxes().begin(), Boxes().end(), &shown), Boxes().end());
    return answer == mrNone ? cancel : answer;
}

// ---------------------------------------------------------------------------

void SetChooserTexts() {
    // FLTK keeps these pointers and copies no text, so they must outlive the choosers; string
    // literals do.
    fl_ok = "OK";
    fl_cancel = "Abbrechen";
    fl_yes = "Ja";
    fl_no = "Nein";
    fl_close = "Schließen";
    Fl_File_Chooser::add_favorites_label = "Zu den Favoriten";
    Fl_File_Chooser::all_files_label = "Alle Dateien (*)";
    Fl_File_Chooser::custom_filter_label = "Eigenes Muster:";
    Fl_File_Chooser::existing_file_label = "Bitte wählen Sie eine vorhandene Datei!";
    Fl_File_Chooser::favorites_label = "Favoriten";
    Fl_File_Chooser::filename_label = "Dateiname:";
    Fl_File_Chooser::filesystems_label = "Laufwerke";
    Fl_File_Chooser::manage_favorites_label = "Favoriten verwalten";
    Fl_File_Chooser::new_directory_label = "Neues Verzeichnis?";
    Fl_File_Chooser::new_directory_tooltip = "Ein neues Verzeichnis anlegen.";
    Fl_File_Chooser::preview_label = "Vorschau";
    Fl_File_Chooser::save_label = "Speichern";
    Fl_File_Chooser::show_label = "Dateityp:";
    Fl_File_Chooser::hidden_label = "Versteckte Dateien";
}

std::optional<std::string> RunFileDialog(TOpenDialog& dialog, bool save) {
    std::error_code ec;
    std::string directory = dialog.InitialDir();
    std::string name = dialog.FileName();
    if (!name.empty()) {
        const std::filesystem::path path(name);
        if (path.has_parent_path()) {
            directory = path.parent_path().string();
            name = path.filename().string();
        }
    }
    if (directory.empty()) directory = std::filesystem::current_path(ec).string();
    const std::string title = !dialog.Title().empty() ? dialog.Title() : save ? "Speichern unter" : "Öffnen";
    const std::string filter = ChooserFilter(dialog.Filter());

    for (;;) {
        Fl_Group::current(nullptr);
        // The directory is set afterwards: given to the constructor it
        // stands selected in the name field, and a typed name is mangled.
        Fl_File_Chooser chooser("", filter.empty() ? nullptr : filter.c_str(),
                                save ? Fl_File_Chooser::CREATE : Fl_File_Chooser::SINGLE, title.c_str());
        chooser.directory(directory.c_str());
        chooser.preview(0);
        if (!filter.empty()) chooser.filter_value(std::max(0, dialog.FilterIndex() - 1));
        if (!name.empty()) chooser.value((std::filesystem::path(directory) / name).string().c_str());
        // Its layout was made for English texts; it opens where the mouse
        // is: room for the German texts, and centred over the owner form.
        Fl_Window& window = *chooser.newButton->window();
        FitTexts(window);
        TShownChooser shown{title,
                            [&chooser] {
                                const char* v = chooser.value();
                                return std::string(v ? v : "");
                            },
                            &window};
        Chooser() = &shown;
        chooser.show();
        int x = 0, y = 0;
        CentreOver(dialog.Owner(), window.w(), window.h(), x, y);
        window.position(x, y);
        while (chooser.shown()) Fl::wait();
        Chooser() = nullptr;
        const char* chosen = chooser.count() > 0 ? chooser.value() : nullptr;
        if (!chosen || !*chosen) return std::nullopt;
        std::string result = chosen;
        if (save && dialog.Options().Contains(ofOverwritePrompt) &&
            std::filesystem::exists(TOpenDialog::AddDefaultExt(result, dialog.DefaultExt()), ec)) {
            const std::string question = TOpenDialog::AddDefaultExt(result, dialog.DefaultExt()) +
                                         " existiert bereits.\rWollen Sie die Datei ersetzen?";
            if (ShowMessageBox(question, title, mtWarning, {mbYes, mbNo}) != mrYes) {
                const std::filesystem::path path(result);
                directory = path.parent_path().string();
                name = path.filename().string();
                continue;
            }
        }
        return result;
    }
}

}  // namespace lanx::gui
