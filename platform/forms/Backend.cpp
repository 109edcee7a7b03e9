/*
 * Keeps the pointer to the window backend in use and implements the one that needs no display. Its
 * modal and main loops draw on one input queue through RunOne, while message boxes and file
 * dialogs are recorded first and then answered from queues of their own. Queued entries are used
 * up in order, so they have to be in place before the code that asks for them runs.
 */
#include "Backend.h"

#include <algorithm>

#include "Dialogs.h"
#include "Forms.h"

namespace lanx {

TComponentPeer::~TComponentPeer() = default;
TWidgetBackend::~TWidgetBackend() = default;

namespace {

TWidgetBackend* gBackend = nullptr;

THeadlessBackend& DefaultBackend() {
    static THeadlessBackend* backend = new THeadlessBackend();   // lives as long as the program
    return *backend;
}

}  // namespace

TWidgetBackend& WidgetBackend() { return gBackend ? *gBackend : DefaultBackend(); }

TWidgetBackend* SetWidgetBackend(TWidgetBackend* backend) {
    // Null stands for the default backend, so handing the returned pointer back later restores the
    // default too.
    TWidgetBackend* previous = gBackend;
    gBackend = backend;
    return previous;
}

// ---------------------------------------------------------------------------

void THeadlessBackend::ShowForm(TForm& form) {
    if (std::find(FShown.begin(), FShown.end(), &form) == FShown.end()) FShown.push_back(&form);
}

void THeadlessBackend::HideForm(TForm& form) { FShown.erase(std::remove(FShown.begin(), FShown.end(), &form), FShown.end()); }

bool THeadlessBackend::RunOne() {
    if (FInput.empty()) return false;
    // The action leaves the queue before it runs, because it may itself post input or open a modal
    // form whose loop calls RunOne again.
    std::function<void()> action = std::move(FInput.front());
    FInput.pop_front();
    Application->DispatchEvent(action);
    return true;
}

void THeadlessBackend::RunModal(TForm& form, const std::function<bool()>& done) {
    // The hook runs before done is first asked, so a form it closes needs no queued input.
    if (OnShowModal) Application->DispatchEvent([&] { OnShowModal(form); });
    while (!done()) {
        if (!RunOne())
            throw EInvalidOperation("Das modale Fenster " + form.Name() +
                                    " wurde nicht geschlossen, und es liegt keine Eingabe mehr vor");
    }
}

void THeadlessBackend::RunMainLoop(TApplication& app) {
    while (!app.Terminated() && RunOne()) {
    }
}

TModalResult THeadlessBackend::MessageBox(const std::string& text, const std::string& title, TMsgDlgType type,
                                          TMsgDlgButtons buttons, int32_t) {
    Messages.push_back({type, text, title, buttons, false});
    if (!FMessageAnswers.empty()) {
        const TModalResult result = FMessageAnswers.front();
        FMessageAnswers.pop_front();
        return result;
    }
    // Buttons are tried in enum order, not in the order given: a box with mbCancel and mbOK
    // answers with the result of mbOK.
    for (int b = mbYes; b <= mbAll; ++b)
        if (buttons.Contains(static_cast<TMsgDlgBtn>(b))) return MsgDlgButtonResult(static_cast<TMsgDlgBtn>(b));
    return mrOk;
}

std::optional<std::string> THeadlessBackend::ExecuteFileDialog(TOpenDialog& dialog, bool save) {
    Dialogs.push_back({save, dialog.Title(), dialog.Filter(), dialog.DefaultExt()});
    if (FDialogAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(FDialogAnswers.front());
    FDialogAnswers.pop_front();
    return answer;
}

void THeadlessBackend::ShowException(const std::string& message, const std::string& title) {
    Messages.push_back({mtError, message, title, {mbOK}, true});
}

}  // namespace lanx
