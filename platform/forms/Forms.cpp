/*
 * Implements windows that can be shown, run modally, closed and freed, together with the
 * application object that drives them and a store of form description texts by name. Show, Hide
 * and ShowModal record the state in the form and hand the visible work to WidgetBackend(). Event
 * handlers run inside TApplication::DispatchEvent, which catches what they throw and then deletes
 * the forms queued in FReleased. Release fills that list, the form destructor takes entries out
 * and FreeReleasedForms drains it. A description has to be registered before FormResource can
 * return it.
 */
#include "Forms.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "Buttons.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FileCtrl.h"
#include "Grids.h"
#include "MPlayer.h"
#include "Mask.h"
#include "OleCtnrs.h"
#include "Outline.h"
#include "Publish.h"
#include "Samples.h"
#include "Spin.h"
#include "StdCtrls.h"
#include "Tabs.h"

namespace lanx {

LANX_REGISTER(TScrollingWinControl, TWinControl, b) {}

LANX_REGISTER(TScrollBox, TScrollingWinControl, b) {
    b.Enum("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle, {"bsNone", "bsSingle"});
    publish::Font(b);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) { SetBounds(0, 0, 185, 41); }

void TScrollBox::SetBorderStyle(TBorderStyle style) { SetProp(FBorderStyle, style, "BorderStyle"); }

// ---------------------------------------------------------------------------

EReadError::EReadError(std::string formClass, int line, std::string component, std::string property,
                       std::string detail)
    : Exception(""),
      FFormClass(std::move(formClass)),
      FLine(line),
      FComponent(std::move(component)),
      FProperty(std::move(property)),
      FDetail(std::move(detail)) {
    std::string msg = "Fehler beim Lesen des Formulars " + FFormClass;
    if (FLine > 0) msg += ", Zeile " + IntToStr(FLine);
    if (!FComponent.empty()) msg += ", Komponente " + FComponent;
    if (!FProperty.empty()) msg += ", Eigenschaft " + FProperty;
    SetMessage(msg + ": " + FDetail);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TForm, TScrollingWinControl, b) {
    // The names stand in the order of the enumerators of TBorderIcon. No values are passed with
    // them, so the position is what ties a name to its value; the same goes for the Enum calls.
    b.Set("BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons,
          {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    b.Enum("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle,
           {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
    publish::Caption(b);
    b.Property("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight);
    b.Property("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth);
    publish::Font(b);
    b.Property("Menu", &TForm::Menu, &TForm::SetMenu);
    b.Property("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch);
    b.Enum("Position", &TForm::Position, &TForm::SetPosition,
           {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter"});
    b.Property("TextHeight", &TForm::TextHeight, &TForm::SetTextHeight);
    publish::OnClick(b);
    b.Property("OnClose", &TForm::OnClose, &TForm::SetOnClose);
    b.Property("OnCloseQuery", &TForm::OnCloseQuery, &TForm::SetOnCloseQuery);
    b.Property("OnCreate", &TForm::OnCreate, &TForm::SetOnCreate);
    publish::OnDblClick(b);
    b.Property("OnHide", &TForm::OnHide, &TForm::SetOnHide);
    b.Property("OnShow", &TForm::OnShow, &TForm::SetOnShow);
}

TForm::TForm(TComponent* owner) : TScrollingWinControl(owner) {
    // The qualified call bypasses TForm::SetVisible, so a form under construction does not go
    // through Hide and its backend call.
    TControl::SetVisible(false);
    SetBounds(0, 0, 320, 240);
}

TForm::TForm(TComponent* owner, std::string_view description) : TForm(owner) { ReadForm(description); }

TForm::~TForm() {
    // Calls the backend directly instead of Hide, so OnHide is not raised on a form that is being
    // destroyed.
    if (Visible()) WidgetBackend().HideForm(*this);
    if (Application) {
        // A form can be deleted by other means while it waits in the list. Taking it out here
        // keeps FreeReleasedForms from deleting it a second time.
        auto& released = Application->FReleased;
        released.erase(std::remove(released.begin(), released.end(), this), released.end());
    }
}

void TForm::SetMenu(TMainMenu* menu) {
    if (menu == FMenu) return;
    // The form asks to be told when its menu is freed, so that Notification can clear the pointer.
    // The request to the old menu is withdrawn before the pointer to it is lost.
    if (FMenu) RemoveFreeNotification(FMenu);
    FMenu = menu;
    if (menu) FreeNotification(menu);
    Changed("Menu");
}

// Without this, FMenu would dangle after the menu is freed, and Frame would go on counting a menu
// bar.
void TForm::Notification(TComponent* component, TOperation operation) {
    TScrollingWinControl::Notification(component, operation);
    if (operation == opRemove && component == FMenu) {
        FMenu = nullptr;
        Changed("Menu");
    }
}

// bsSizeable with a menu gives Border 4, CaptionBar 19 and MenuBar 19, so the frame adds 8 to the
// width and 8 + 19 + 19 = 46 to the height. For bsNone the border and caption stay 0, but a menu
// still adds its bar.
TFormFrame FormFrame(TFormBorderStyle style, bool hasMenu) {
    constexpr int32_t captionBar = 19, menuBar = 19;
    TFormFrame frame;
    switch (style) {
        case bsNone: break;
        case bsSizeable:
        case bsSizeToolWin: frame.Border = 4; break;
        case bsDialog: frame.Border = 3; break;
        case bsSingle:
        case bsToolWindow: frame.Border = 1; break;
    }
    if (style != bsNone) frame.CaptionBar = captionBar;
    if (hasMenu) frame.MenuBar = menuBar;
    return frame;
}

namespace {

// A size with the frame added or taken off, within int32_t.
int32_t WithFrame(int32_t size, int64_t frame) {
    // The sum is formed in 64 bits and then clamped, so a size near the int32_t limits saturates
    // instead of overflowing.
    return static_cast<int32_t>(std::clamp<int64_t>(size + frame, INT32_MIN, INT32_MAX));
}

}  // namespace

// A new form, 320 by 240 with a sizeable border and no menu, has a client area of 312 by 213. An
// outer size smaller than the frame gives 0, not a negative size.
int32_t TForm::ClientWidth() const { return std::max(0, WithFrame(Width(), -Frame().Width())); }
int32_t TForm::ClientHeight() const { return std::max(0, WithFrame(Height(), -Frame().Height())); }

void TForm::SetClientWidth(int32_t width) {
    // The outer size set below uses the frame as known so far, and a border style read later would
    // make it wrong. The stored value lets Loaded repeat the calculation.
    if (Reading()) FReadClientWidth = width;
    SetWidth(WithFrame(width, Frame().Width()));
}

void TForm::SetClientHeight(int32_t height) {
    if (Reading()) FReadClientHeight = height;
    SetHeight(WithFrame(height, Frame().Height()));
}

// Example: ClientHeight 200 is read before the menu of a sizeable form. The outer height is first
// 200 + 27 = 227; here, with the menu bar counted, it becomes 246. A negative stored value counts
// as none and is not applied again.
void TForm::Loaded() {
    TScrollingWinControl::Loaded();
    const int32_t width = std::exchange(FReadClientWidth, -1);
    const int32_t height = std::exchange(FReadClientHeight, -1);
    if (width >= 0) SetClientWidth(width);
    if (height >= 0) SetClientHeight(height);
}

void TForm::SetBorderStyle(TFormBorderStyle style) { SetProp(FBorderStyle, style, "BorderStyle"); }
void TForm::SetBorderIcons(TBorderIcons icons) { SetProp(FBorderIcons, icons, "BorderIcons"); }
void TForm::SetPixelsPerInch(int32_t ppi) { FPixelsPerInch = ppi; }
void TForm::SetPosition(TPosition position) { SetProp(FPosition, position, "Position"); }

void TForm::SetVisible(bool visible) {
    if (Reading()) {
        TScrollingWinControl::SetVisible(visible);
        return;
    }
    if (visible) Show();
    else Hide();
}

void TForm::Show() {
    if (Visible()) return;
    // Must be the base class's SetVisible: the form's own override would call Show again while
    // Visible() is still false, without end. The flag is set before the backend call and OnShow,
    // so a nested Show returns at once.
    TScrollingWinControl::SetVisible(true);
    WidgetBackend().ShowForm(*this);
    if (FOnShow) FOnShow(this);
}

void TForm::Hide() {
    if (!Visible()) return;
    TScrollingWinControl::SetVisible(false);
    WidgetBackend().HideForm(*this);
    if (FOnHide) FOnHide(this);
}

bool TForm::CloseQuery() {
    // Starts as true, so a form without a handler, or with one that leaves the argument alone, may
    // close.
    bool canClose = true;
    if (FOnCloseQuery) FOnCloseQuery(this, canClose);
    return canClose;
}

void TForm::DoClose(TCloseAction& action) {
    if (FOnClose) FOnClose(this, action);
}

void TForm::Close() {
    // Asks no questions here: ModalDone will raise OnCloseQuery and OnClose once it sees the
    // result, and asking now would raise them twice.
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // The main form is neither hidden nor released here, even for caFree; Terminate only sets the
    // flag. For other forms, caMinimize falls through to Hide.
    if (Application && Application->MainForm() == this) Application->Terminate();
    else if (action == caFree) Release();
    else Hide();
}

// Any action but caNone ends the loop, and caFree does not release the form here, since ShowModal
// still has to hide it and read the result.
bool TForm::ModalDone() {
    if (FModalResult == mrNone) return false;
    TCloseAction action = caHide;
    if (CloseQuery()) DoClose(action);
    else action = caNone;
    if (action == caNone) {
        // A refused close clears the result. Otherwise the next check would find it still set and
        // ask the handlers again without a new request.
        FModalResult = mrNone;
        return false;
    }
    return true;
}

TModalResult TForm::ShowModal() {
    if (Visible() || FModal)
        throw EInvalidOperation("Aus einem sichtbaren Fenster kann kein modales gemacht werden");
    // Set before Show, so that a Close called from OnShow already takes the modal path. The result
    // is reset first for the same reason: an mrCancel set in OnShow must survive until the loop
    // checks it.
    FModal = true;
    FModalResult = mrNone;
    try {
        Show();
        WidgetBackend().RunModal(*this, [this] { return ModalDone(); });
    } catch (...) {
        // An exception from OnShow or the loop must not leave the form marked modal and visible,
        // or every later ShowModal would throw.
        FModal = false;
        Hide();
        throw;
    }
    FModal = false;
    Hide();
    return FModalResult;
}

// The form is only queued, because the caller may be one of its own handlers, which still needs
// the object. Repeated calls keep a single entry.
void TForm::Release() {
    Hide();
    if (!Application) return;
    auto& released = Application->FReleased;
    if (std::find(released.begin(), released.end(), this) == released.end()) released.push_back(this);
}

TForm* GetParentForm(const TControl* control) {
    if (!control) return nullptr;
    while (control->Parent()) control = control->Parent();
    // The top of the chain may be a control that is no form, for example one without a parent; the
    // cast then gives nullptr.
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

// ---------------------------------------------------------------------------

namespace {

std::string ProgramName() {
    // With the error code, a failed read of the link does not throw and the title stays empty.
    // stem() drops the directory and the last extension: /opt/demo.bin gives "demo".
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.stem().string();
}

// The platform's exception for whatever was thrown.
Exception ToException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e;
    } catch (const std::exception& e) {
        return Exception(e.what());
    } catch (...) {
        return Exception("Unbekannte Exception");
    }
}

TApplication& DefaultApplication() {
    static TApplication* app = new TApplication(nullptr);   // lives as long as the program
    return *app;
}

}  // namespace

// Null until this initializer has run, so code run by static initializers elsewhere may still see
// nullptr.
TApplication* Application = &DefaultApplication();

LANX_REGISTER(TApplication, TComponent, b) {}

TApplication::TApplication(TComponent* owner) : TComponent(owner), FTitle(ProgramName()) {}

// Called after the constructor has returned, so MainForm() is still null while the first form
// reads its description. Components that are not forms are passed over.
void TApplication::FormCreated(TComponent* instance) {
    if (!FMainForm)
        if (auto* form = dynamic_cast<TForm*>(instance)) FMainForm = form;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Keeps Run and Close from using a freed main form. The next form made by CreateForm then
    // becomes the main form.
    if (operation == opRemove && component == FMainForm) FMainForm = nullptr;
}

void TApplication::Run() {
    if (FShowMainForm && FMainForm) FMainForm->Show();
    WidgetBackend().RunMainLoop(*this);
}

void TApplication::HandleException(TObject* Sender) { HandleException(Sender, std::current_exception()); }

void TApplication::HandleException(TObject* Sender, std::exception_ptr error) {
    // Outside a catch block current_exception() is null, and the call does nothing.
    if (!error) return;
    const Exception e = ToException(error);
    if (FOnException) FOnException(Sender, e);
    else ShowException(e);
}

void TApplication::ShowException(const Exception& E) { WidgetBackend().ShowException(E.Message(), FTitle); }

void TApplication::DispatchEvent(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        HandleException(this);
    }
    // Runs after the catch, so forms are freed whether the handler returned or threw, and no
    // longer while it is running.
    FreeReleasedForms();
}

void TApplication::FreeReleasedForms() {
    // Each form leaves the list before it is deleted, and the list is read afresh every time
    // round, because a destructor may remove further entries.
    while (!FReleased.empty()) {
        TForm* form = FReleased.back();
        FReleased.pop_back();
        delete form;
    }
}

void TApplication::Reset() {
    // Cleared first, so no pointer to a form destroyed below stays queued. Title, ShowMainForm and
    // OnException keep their values.
    FReleased.clear();
    DestroyComponents();
    FMainForm = nullptr;
    FTerminated = false;
}

int RunApplication(const std::function<void()>& body) {
    try {
        body();
    } catch (...) {
        // Goes straight to the exception box; OnException is not raised for errors that end the
        // program's body.
        Application->ShowException(ToException(std::current_exception()));
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------

namespace {

// Built on first use, so registration also works from static initializers that run before this
// file's own. std::less<> allows lookup by string_view without making a string.
std::map<std::string, std::string, std::less<>>& Resources() {
    static std::map<std::string, std::string, std::less<>> resources;
    return resources;
}

}  // namespace

bool RegisterFormResource(std::string name, std::string_view text) {
    // The text is copied, so the caller's buffer need not last. A second registration under the
    // same name replaces the text, and views handed out for the old one must no longer be used.
    Resources()[std::move(name)] = std::string(text);
    return true;
}

std::string_view FormResource(std::string_view name) {
    auto& r = Resources();
    auto it = r.find(name);
    if (it == r.end()) throw EResNotFound(Format("Ressource %s nicht gefunden", {name}));
    // The view points into the stored string. Entries of a std::map do not move, so registering
    // other names leaves it valid.
    return it->second;
}

bool HasFormResource(std::string_view name) { return Resources().count(name) != 0; }

// Built once, on the first call. A class added to the library has to be entered here as well to be
// part of what the registry is given.
const std::vector<const TClass*>& FormsClasses() {
    static const std::vector<const TClass*> classes{
        &TControl::StaticClass(), &TWinControl::StaticClass(), &TGraphicControl::StaticClass(),
        &TCustomControl::StaticClass(), &TScrollingWinControl::StaticClass(), &TScrollBox::StaticClass(),
        &TForm::StaticClass(), &TApplication::StaticClass(),
        // StdCtrls
        &TCustomLabel::StaticClass(), &TLabel::StaticClass(), &TCustomEdit::StaticClass(), &TEdit::StaticClass(),
        &TCustomMemo::StaticClass(), &TMemo::StaticClass(), &TButtonControl::StaticClass(),
        &TButton::StaticClass(), &TCustomCheckBox::StaticClass(), &TCheckBox::StaticClass(),
        &TRadioButton::StaticClass(), &TCustomListBox::StaticClass(), &TListBox::StaticClass(),
        &TCustomComboBox::StaticClass(), &TComboBox::StaticClass(), &TScrollBar::StaticClass(),
        &TCustomGroupBox::StaticClass(), &TGroupBox::StaticClass(),
        // Buttons
        &TBitBtn::StaticClass(), &TSpeedButton::StaticClass(),
        // ExtCtrls
        &TCustomPanel::StaticClass(), &TPanel::StaticClass(), &TBevel::StaticClass(), &TShape::StaticClass(),
        &TImage::StaticClass(), &TPaintBox::StaticClass(), &TCustomRadioGroup::StaticClass(),
        &TRadioGroup::StaticClass(), &TPage::StaticClass(), &TNotebook::StaticClass(), &THeader::StaticClass(),
        &TTimer::StaticClass(),
        // Menus, Dialogs
        &TMenuItem::StaticClass(), &TMenu::StaticClass(), &TMainMenu::StaticClass(), &TPopupMenu::StaticClass(),
        &TCommonDialog::StaticClass(), &TOpenDialog::StaticClass(), &TSaveDialog::StaticClass(),
        // Grids, Outline, Mask, Tabs
        &TCustomGrid::StaticClass(), &TDrawGrid::StaticClass(), &TStringGrid::StaticClass(),
        &TCustomOutline::StaticClass(), &TOutline::StaticClass(), &TCustomMaskEdit::StaticClass(),
        &TMaskEdit::StaticClass(), &TTabSet::StaticClass(), &TTabbedNotebook::StaticClass(),
        // Spin, FileCtrl, Samples, MPlayer, OleCtnrs
        &TSpinButton::StaticClass(), &TSpinEdit::StaticClass(), &TFileListBox::StaticClass(),
        &TDirectoryListBox::StaticClass(), &TFilterComboBox::StaticClass(), &TDriveComboBox::StaticClass(),
        &TDirectoryOutline::StaticClass(), &TColorGrid::StaticClass(), &TGauge::StaticClass(),
        &TMediaPlayer::StaticClass(), &TOleContainer::StaticClass(),
    };
    return classes;
}

}  // namespace lanx
