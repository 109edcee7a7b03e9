// The windowing backend: what the model of forms and controls asks of a
// window system, and the headless backend that runs without a display.
//
// The model is the truth. A backend shows forms, runs the loops, shows
// message boxes and file dialogs, and keeps its widgets in step with the model
// through the peers it attaches to components: every setter that changes
// what is seen tells the component's peer.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"

namespace lanx {

class TForm;
class TApplication;
class TOpenDialog;

// A modal result: which button ended a modal form or a message box.
using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbHelp, mbAbort, mbRetry, mbIgnore, mbAll };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// The widget side of one component. A backend attaches a peer to each
// component it shows; the component tells it of every change that shows.
class TComponentPeer {
public:
    virtual ~TComponentPeer();
    // `property` names what changed: a published property ("Caption",
    // "Hint", "Left", ...) or a part without a property of its own ("Items",
    // "Selection", "Cells").
    virtual void Changed(TComponent& sender, std::string_view property) = 0;
    // The component is being freed; the peer is detached afterwards.
    virtual void Destroying(TComponent& sender) = 0;
};

// The peer pointer that a component with a view holds.
class TPeerLink {
public:
    TComponentPeer* Peer() const { return FPeer; }
    void SetPeer(TComponentPeer* peer) { FPeer = peer; }
    void Notify(TComponent& sender, std::string_view property) const {
        if (FPeer) FPeer->Changed(sender, property);
    }
    void Destroying(TComponent& sender) {
        TComponentPeer* peer = FPeer;
        FPeer = nullptr;
        if (peer) peer->Destroying(sender);
    }

private:
    TComponentPeer* FPeer = nullptr;
};

class TWidgetBackend {
public:
    virtual ~TWidgetBackend();

    // The form's Visible has just become true / false.
    virtual void ShowForm(TForm& form) = 0;
    virtual void HideForm(TForm& form) = 0;
    // Runs the modal loop of a shown form until `done` returns true; the
    // loop asks `done` after each event it has dispatched.
    virtual void RunModal(TForm& form, const std::function<bool()>& done) = 0;
    // Runs the application's message loop until app.Terminated().
    virtual void RunMainLoop(TApplication& app) = 0;
    // A modal message box; returns the modal result of the button pressed.
    virtual TModalResult MessageBox(const std::string& text, const std::string& title, TMsgDlgType type,
                                    TMsgDlgButtons buttons, int32_t helpContext) = 0;
    // An open (save = false) or save dialog; on confirmation returns the
    // chosen file name, on cancel std::nullopt.
    virtual std::optional<std::string> ExecuteFileDialog(TOpenDialog& dialog, bool save) = 0;
    // The default exception handler's message box.
    virtual void ShowException(const std::string& message, const std::string& title) = 0;
};

// The backend in use; the headless backend until another is installed.
TWidgetBackend& WidgetBackend();
// Installs a backend (nullptr: the default headless one); returns the one
// that was in use.
TWidgetBackend* SetWidgetBackend(TWidgetBackend* backend);

// The default backend: no display. Its loops run queued input that tests
// post; message boxes are recorded; file dialogs are answered from a queue.
class THeadlessBackend : public TWidgetBackend {
public:
    struct TShownMessage {
        TMsgDlgType Type = mtInformation;
        std::string Text;
        std::string Title;
        TMsgDlgButtons Buttons;
        bool IsException = false;   // shown by the default exception handler
    };
    struct TExecutedDialog {
        bool Save = false;
        std::string Title;
        std::string Filter;
        std::string DefaultExt;
    };

    // Every message box shown, in order.
    std::vector<TShownMessage> Messages;
    // Every file dialog executed, in order.
    std::vector<TExecutedDialog> Dialogs;

    // Queues the answer for the next file dialog: a file name, or a cancel.
    // A dialog with nothing queued is cancelled.
    void AnswerDialog(std::string fileName) { FDialogAnswers.emplace_back(std::move(fileName)); }
    void CancelDialog() { FDialogAnswers.emplace_back(std::nullopt); }
    // Queues the result of the next message box; without one a box answers
    // with the result of its first button (mbOK: mrOk).
    void AnswerMessage(TModalResult result) { FMessageAnswers.push_back(result); }

    // Queues input for the loops: each action runs as one event, through
    // TApplication::Dispatch, so an exception it raises goes to the default
    // exception handler.
    void Post(std::function<void()> action) { FInput.push_back(std::move(action)); }
    bool HasInput() const { return !FInput.empty(); }

    // Called with the form when a modal loop starts (as one event), so a
    // test can press the form's buttons. The loop then runs queued input
    // until the form's modal result ends it; a modal form that neither the
    // hook nor the input closes raises EInvalidOperation.
    std::function<void(TForm&)> OnShowModal;

    // Forms shown at the moment, in the order they were shown.
    const std::vector<TForm*>& ShownForms() const { return FShown; }

    void ShowForm(TForm& form) override;
    void HideForm(TForm& form) override;
    void RunModal(TForm& form, const std::function<bool()>& done) override;
    // Runs queued input until the application terminates or no input is
    // left.
    void RunMainLoop(TApplication& app) override;
    TModalResult MessageBox(const std::string& text, const std::string& title, TMsgDlgType type,
                            TMsgDlgButtons buttons, int32_t helpContext) override;
    std::optional<std::string> ExecuteFileDialog(TOpenDialog& dialog, bool save) override;
    void ShowException(const std::string& message, const std::string& title) override;

private:
    // Runs one queued action; false when none was queued.
    bool RunOne();
    std::deque<std::optional<std::string>> FDialogAnswers;
    std::deque<TModalResult> FMessageAnswers;
    std::deque<std::function<void()>> FInput;
    std::vector<TForm*> FShown;
};

// Installs a backend for the life of a scope (tests).
class TBackendScope {
public:
    explicit TBackendScope(TWidgetBackend& backend) : FPrevious(SetWidgetBackend(&backend)) {}
    ~TBackendScope() { SetWidgetBackend(FPrevious); }
    TBackendScope(const TBackendScope&) = delete;
    TBackendScope& operator=(const TBackendScope&) = delete;

private:
    TWidgetBackend* FPrevious;
};

}  // namespace lanx
