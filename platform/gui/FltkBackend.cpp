#include "FltkBackend.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Backend.h"
#include "Dialogs.h"
#include "FltkViews.h"
#include "Forms.h"

// FLTK after the model (its X11 headers define macros with common names).
#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/x.H>

namespace lanx {

namespace {

using gui::TFormView;

// Null for a form that has no view yet, or whose peer is of another kind.
TFormView* ViewOf(TForm& form) { return dynamic_cast<TFormView*>(form.Peer()); }

class TFltkBackend : public TWidgetBackend {
public:
    void ShowForm(TForm& form) override {
        TFormView* view = ViewOf(form);
        // The new view sets itself as the form's peer and deletes itself when the form is
        // destroyed, so the pointer is not kept here.
        if (!view) view = new TFormView(form);
        view->Show();
    }

    void HideForm(TForm& form) override {
        if (TFormView* view = ViewOf(form)) view->Hide();
    }

    void RunModal(TForm& form, const std::function<bool()>& done) override {
        while (!done()) {
            // Blocks until FLTK has handled something. done is asked again after each pass, so a
            // form that refuses to close simply stays in the loop.
            Fl::wait();
            // An application that terminates cancels its modal form (which
            // may still refuse to close); so does a modal form whose window
            // went away, rather than wait for input it cannot get.
            TFormView* view = ViewOf(form);
            const bool gone = !view || !view->Window()->shown();
            if ((Application && Application->Terminated()) || (gone && form.ModalResult() == mrNone))
                form.SetModalResult(mrCancel);
        }
    }

    // Hiding the last shown form ends the loop just as Terminated does; with no form shown at the
    // call it returns at once.
    void RunMainLoop(TApplication& app) override {
        while (!app.Terminated() && AnyFormShown()) Fl::wait();
    }

    TModalResult MessageBox(const std::string& text, const std::string& title, TMsgDlgType type,
                            TMsgDlgButtons buttons, int32_t) override {
        return gui::ShowMessageBox(text, title, type, buttons);
    }

    std::optional<std::string> ExecuteFileDialog(TOpenDialog& dialog, bool save) override {
        return gui::RunFileDialog(dialog, save);
    }

    void ShowException(const std::string& message, const std::string& title) override {
        gui::ShowMessageBox(message, title, mtError, {mbOK});
    }

private:
    static bool AnyFormShown() {
        for (TFormView* view : TFormView::All())
            if (view->Window()->shown()) return true;
        return false;
    }
};

TFltkBackend* gInstalled = nullptr;

std::string ProgramPath() {
    std::error_code ec;
    // The link names the running executable; where it cannot be read, a placeholder keeps the
    // message of UseFltkBackend complete.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("<programm>") : exe.string();
}

// Opens the display the way FLTK would, but reports a failure instead of
// ending the program.
bool OpenDisplay(std::string* why) {
    const char* name = std::getenv("DISPLAY");
    // An empty value counts as unset, so the reason names the variable instead of a failed
    // connection.
    if (!name || !*name) {
        if (why) *why = "die Umgebungsvariable DISPLAY ist nicht gesetzt (DISPLAY is not set)";
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        if (why)
            *why = std::string("die Anzeige \"") + name + "\" kann nicht geöffnet werden (cannot open display " +
                   name + ")";
        return false;
    }
    // FLTK takes over this connection, so it does not open one of its own later.
    fl_open_display(display);
    return true;
}

void SetLook() {
    // The framework's classic colours: button face, window, highlight.
    Fl::background(0xC0, 0xC0, 0xC0);
    Fl::background2(0xFF, 0xFF, 0xFF);
    Fl::foreground(0, 0, 0);
    Fl::set_color(FL_SELECTION_COLOR, 0x00, 0x00, 0x80);
    Fl_Tooltip::color(fl_rgb_color(0xFF, 0xFF, 0xE1));
    Fl_Tooltip::size(12);
    Fl::visible_focus(1);
    gui::SetChooserTexts();
}

}  // namespace

bool TryUseFltkBackend(std::string* why) {
    if (gInstalled) {
        SetWidgetBackend(gInstalled);
        return true;
    }
    if (!OpenDisplay(why)) return false;
    SetLook();
    gInstalled = new TFltkBackend();   // lives as long as the program
    SetWidgetBackend(gInstalled);
    SetBusyNotice(gui::ShowBusyWait);   // a wait for a locked database says so on the screen
    if (const char* state = std::getenv("LANX_GUI_STATE"); state && *state) gui::StartStateFile(state);
    return true;
}

void UseFltkBackend() {
    std::string why;
    if (TryUseFltkBackend(&why)) return;
    const std::string program = ProgramPath();
    std::fprintf(stderr,
                 "%s: Kein Bildschirm: %s.\n"
                 "Das Programm zeigt Fenster und braucht eine grafische Sitzung (X11). Ohne Bildschirm startet\n"
                 "es unter Xvfb (This program needs an X display; without one, run it under Xvfb):\n"
                 "    xvfb-run -a %s\n",
                 std::filesystem::path(program).filename().c_str(), why.c_str(), program.c_str());
    std::exit(2);
}

}  // namespace lanx
