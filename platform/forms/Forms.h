// Forms, scroll boxes, the application object, form descriptions embedded in
// the program, and the program entry helper.
//
// A form class reads its description as the last step of its constructor:
//
//     class TForm1 : public TForm {
//         LANX_CLASS(TForm1)
//     public:
//         explicit TForm1(TComponent* owner) : TForm(owner) { ReadForm(FormResource("Unit1")); }
//         TButton* Button1 = nullptr;                  // published field
//         void Button1Click(TObject* Sender);          // published handler
//     };
//     LANX_REGISTER(TForm1, TForm, b) {
//         b.Field("Button1", &TForm1::Button1);
//         b.Method("Button1Click", &TForm1::Button1Click);
//     }
//
// The description format is documented in README.md beside this header.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Backend.h"
#include "Controls.h"
#include "Menus.h"

namespace lanx {

class TScrollingWinControl : public TWinControl {
    LANX_CLASS(TScrollingWinControl)
public:
    using TWinControl::TWinControl;
};

class TScrollBox : public TScrollingWinControl {
    LANX_CLASS(TScrollBox)
public:
    explicit TScrollBox(TComponent* owner);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);

private:
    TBorderStyle FBorderStyle = bsSingle;
};

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// An error in a form description, or while its components are created and
// given their stored values.
class EReadError : public Exception {
public:
    EReadError(std::string formClass, int line, std::string component, std::string property, std::string detail);
    const std::string& FormClass() const { return FFormClass; }
    // The line of the description, from 1 (0: no line applies).
    int Line() const { return FLine; }
    // The component's name ("" for the form itself or before the name is
    // known) and the property ("" when the error is not about one).
    const std::string& ComponentName() const { return FComponent; }
    const std::string& PropertyName() const { return FProperty; }
    const std::string& Detail() const { return FDetail; }

private:
    std::string FFormClass;
    int FLine;
    std::string FComponent;
    std::string FProperty;
    std::string FDetail;
};

// The classic window frame around a form's client area, in pixels: a
// border on each side (sizeable 4, dialog 3, single and tool windows 1,
// none 0), the caption bar (19, none for bsNone) and the menu bar (19 when
// the form has a menu).
struct TFormFrame {
    int32_t Border = 0;
    int32_t CaptionBar = 0;
    int32_t MenuBar = 0;
    // What the frame adds to the client area's width and height.
    int32_t Width() const { return 2 * Border; }
    int32_t Height() const { return 2 * Border + CaptionBar + MenuBar; }
};
TFormFrame FormFrame(TFormBorderStyle style, bool hasMenu);

// A window of the application. Left, Top, Width and Height are its outer
// bounds, frame included; ClientWidth and ClientHeight are the area inside
// the frame, caption bar and menu bar (TFormFrame), where the controls
// stand. Setting a client size sets the outer size to match. A client size
// read from a description is kept as it was stored: it is applied again
// when the form has been read, after its menu and border style are known.
// A new menu or border style keeps the outer size (the client area
// changes). A backend draws the client area; the frame is the window
// system's.
class TForm : public TScrollingWinControl {
    LANX_CLASS(TForm)
public:
    // A form without a description: it reads nothing.
    explicit TForm(TComponent* owner);
    // A plain form read from a description whose form class is TForm.
    TForm(TComponent* owner, std::string_view description);
    ~TForm() override;

    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* menu);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons icons);
    // The frame of the form's border style, with a menu bar when Menu is set.
    TFormFrame Frame() const { return FormFrame(FBorderStyle, FMenu != nullptr); }
    int32_t ClientWidth() const;
    void SetClientWidth(int32_t width);
    int32_t ClientHeight() const;
    void SetClientHeight(int32_t height);
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int32_t ppi);
    // The height of the font's text, as the description stores it.
    int32_t TextHeight() const { return FTextHeight; }
    void SetTextHeight(int32_t height) { FTextHeight = height; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position);

    // Setting Visible shows or hides the form (while the form is read it is
    // only stored, and the form is shown when the reading has ended).
    void SetVisible(bool visible) override;
    void Show();
    void Hide();
    // Asks OnCloseQuery, then OnClose with the action caHide. A modal form
    // only gets ModalResult mrCancel (its modal loop then asks). Closing the
    // application's main form terminates the application; otherwise the
    // action hides the form, frees it later (caFree) or does nothing (caNone).
    void Close();
    // Raises OnCloseQuery; true when the form may close.
    virtual bool CloseQuery();
    // Shows the form and runs the backend's modal loop until ModalResult is
    // set and the form agrees to close; then hides it and returns the
    // result. Raises EInvalidOperation for a form that is visible already.
    TModalResult ShowModal();
    bool Modal() const { return FModal; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }
    // Frees the form once the handler that asked for it has returned.
    void Release();
    // Applies the client size that the description stored.
    void Loaded() override;

    const TNotifyEvent& OnCreate() const { return FOnCreate; }
    void SetOnCreate(TNotifyEvent handler) { FOnCreate = std::move(handler); }
    const TNotifyEvent& OnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent handler) { FOnShow = std::move(handler); }
    const TNotifyEvent& OnHide() const { return FOnHide; }
    void SetOnHide(TNotifyEvent handler) { FOnHide = std::move(handler); }
    const TCloseEvent& OnClose() const { return FOnClose; }
    void SetOnClose(TCloseEvent handler) { FOnClose = std::move(handler); }
    const TCloseQueryEvent& OnCloseQuery() const { return FOnCloseQuery; }
    void SetOnCloseQuery(TCloseQueryEvent handler) { FOnCloseQuery = std::move(handler); }

protected:
    // Reads the form's description: creates the components in stream order
    // (owned by the form), assigns their stored properties in stored order,
    // binds events to the form class's published methods and references and
    // published fields to components by name, runs Loaded for the form and
    // then for the components in the order in which the reading of each
    // ended, and then runs OnCreate (an error there goes to the default
    // exception handler; not in the designing state). On an error before
    // OnCreate every component made by the reading is freed and EReadError
    // (or the error of a Loaded) propagates. Call it as the last step of the
    // form class's constructor.
    void ReadForm(std::string_view description);
    void Notification(TComponent* component, TOperation operation) override;

private:
    void DoClose(TCloseAction& action);
    // The modal loop's check after each event.
    bool ModalDone();
    TMainMenu* FMenu = nullptr;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    int32_t FPixelsPerInch = 96;
    int32_t FTextHeight = 16;
    TPosition FPosition = poDesigned;
    // The client size read from the description (-1: none), for Loaded.
    int32_t FReadClientWidth = -1;
    int32_t FReadClientHeight = -1;
    bool FModal = false;
    TModalResult FModalResult = mrNone;
    TNotifyEvent FOnCreate;
    TNotifyEvent FOnShow;
    TNotifyEvent FOnHide;
    TCloseEvent FOnClose;
    TCloseQueryEvent FOnCloseQuery;
};

// The form a control stands on (the top of its parent chain), or nullptr.
TForm* GetParentForm(const TControl* control);

// ---------------------------------------------------------------------------

using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

// The application: owns its forms, knows the main form, runs the message
// loop of the backend and is the default handler of exceptions that escape
// event handlers.
class TApplication : public TComponent {
    LANX_CLASS(TApplication)
public:
    explicit TApplication(TComponent* owner);

    void Initialize() {}
    // Creates a form (or another component) owned by the application and
    // stores it in `reference`; the first form created becomes MainForm.
    template <class T>
    void CreateForm(T*& reference) {
        static_assert(std::is_base_of_v<TComponent, T>);
        T* instance = new T(this);
        reference = instance;
        FormCreated(instance);
    }
    TForm* MainForm() const { return FMainForm; }
    // Shows the main form (when ShowMainForm is set) and runs the backend's
    // message loop until Terminate.
    void Run();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    bool ShowMainForm() const { return FShowMainForm; }
    void SetShowMainForm(bool show) { FShowMainForm = show; }
    // The title of the application's message boxes; the program's name by
    // default.
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title) { FTitle = title; }

    // The default exception handler, for use in a catch block: raises
    // OnException when assigned, else shows the exception in a message box.
    void HandleException(TObject* Sender);
    void HandleException(TObject* Sender, std::exception_ptr error);
    // Shows the exception's message in the backend's exception box.
    void ShowException(const Exception& E);
    const TExceptionEvent& OnException() const { return FOnException; }
    void SetOnException(TExceptionEvent handler) { FOnException = std::move(handler); }

    // Runs one event of the message loop: an exception escaping `handler`
    // goes to HandleException; forms released by it are freed afterwards.
    // Backends run every handler through here.
    void DispatchEvent(const std::function<void()>& handler);
    // Frees the forms that Release asked to free.
    void FreeReleasedForms();

    // Starts over (tests): frees the components, forgets the main form and
    // clears Terminated.
    void Reset();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TForm;
    void FormCreated(TComponent* instance);
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FShowMainForm = true;
    std::string FTitle;
    TExceptionEvent FOnException;
    std::vector<TForm*> FReleased;
};

// The application object.
extern TApplication* Application;

// Runs the program's body (create the forms, run the application): returns
// 0 when it ends normally; an exception escaping it (for example from the
// creation of the main form) is shown in the exception box and gives 1.
int RunApplication(const std::function<void()>& body);

// ---------------------------------------------------------------------------
// Form descriptions compiled into the program (see cmake/LanxForms.cmake).

// A resource that is not there.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// Enters a description under its name (the file's base name without its
// extension); returns true.
bool RegisterFormResource(std::string name, std::string_view text);
// Raises EResNotFound "Ressource %s nicht gefunden".
std::string_view FormResource(std::string_view name);
bool HasFormResource(std::string_view name);

// Every class of this library, for the registry (reading a description
// finds the classes by name).
const std::vector<const TClass*>& FormsClasses();

}  // namespace lanx
