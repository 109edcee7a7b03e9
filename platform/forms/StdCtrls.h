// Standard controls: labels, edits, memos, buttons, check and radio boxes,
// list and combo boxes, scroll bars, group boxes.
#pragma once

#include <cstdint>
#include <string>

#include "Backend.h"
#include "Controls.h"

namespace lanx {

class TCustomLabel : public TGraphicControl {
    LANX_CLASS(TCustomLabel)
public:
    explicit TCustomLabel(TComponent* owner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wrap);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    // The control that the label's accelerator focuses.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* control);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FTransparent = false;
    TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
    LANX_CLASS(TLabel)
public:
    using TCustomLabel::TCustomLabel;
};

// ---------------------------------------------------------------------------

class TCustomEdit : public TWinControl {
    LANX_CLASS(TCustomEdit)
public:
    explicit TCustomEdit(TComponent* owner);

    // Raises OnChange when the text changes.
    void SetText(const std::string& text) override;
    // The most characters the user may type; 0 for no limit.
    int32_t MaxLength() const { return FMaxLength; }
    void SetMaxLength(int32_t length);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

protected:
    virtual void Change();

private:
    int32_t FMaxLength = 0;
    bool FReadOnly = false;
    TNotifyEvent FOnChange;
};

class TEdit : public TCustomEdit {
    LANX_CLASS(TEdit)
public:
    using TCustomEdit::TCustomEdit;
};

// A multi-line edit: its text is its lines joined.
class TCustomMemo : public TCustomEdit {
    LANX_CLASS(TCustomMemo)
public:
    explicit TCustomMemo(TComponent* owner);
    TStrings* Lines() const { return &FLines; }
    void SetText(const std::string& text) override;
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wrap);

private:
    mutable TStringList FLines;
    bool FWordWrap = true;
    bool FSyncing = false;
};

class TMemo : public TCustomMemo {
    LANX_CLASS(TMemo)
public:
    using TCustomMemo::TCustomMemo;
};

// ---------------------------------------------------------------------------

class TButtonControl : public TWinControl {
    LANX_CLASS(TButtonControl)
public:
    explicit TButtonControl(TComponent* owner);
};

class TButton : public TButtonControl {
    LANX_CLASS(TButton)
public:
    explicit TButton(TComponent* owner);

    // Pressed by the Escape key.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool cancel);
    // Pressed by the Enter key.
    bool Default() const { return FDefault; }
    void SetDefault(bool isDefault);
    // Given to the parent form when the button is clicked (mrNone: nothing).
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result);

    // Sets the form's ModalResult (when the button has one), then raises OnClick.
    void Click() override;

private:
    bool FCancel = false;
    bool FDefault = false;
    TModalResult FModalResult = mrNone;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCustomCheckBox : public TButtonControl {
    LANX_CLASS(TCustomCheckBox)
public:
    explicit TCustomCheckBox(TComponent* owner);

    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    // A change of state raises OnClick.
    void SetState(TCheckBoxState state);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool allow);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    // The next state, as a click of the user gives it.
    void Toggle();

protected:
    // Shows a state without raising OnClick (data-aware descendants).
    void ShowState(TCheckBoxState state) { SetProp(FState, state, "State"); }

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
    LANX_CLASS(TCheckBox)
public:
    using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TButtonControl {
    LANX_CLASS(TRadioButton)
public:
    explicit TRadioButton(TComponent* owner);
    bool Checked() const { return FChecked; }
    // Checking a radio button clears the others of the same parent and
    // raises OnClick.
    void SetChecked(bool checked);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);

private:
    bool FChecked = false;
    TAlignment FAlignment = taRightJustify;
};

// ---------------------------------------------------------------------------

class TCustomListBox;

// The items of a list box: every change reaches the list box, and the
// selection follows insertions and deletions (deleting the selected entry or
// clearing the list removes the selection).
class TListBoxStrings : public TStringList {
    LANX_CLASS(TListBoxStrings)
public:
    explicit TListBoxStrings(TCustomListBox& listBox) : FListBox(listBox) {}
    void Insert(int index, const std::string& s) override;
    int Add(const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;

protected:
    void Changed() override;

private:
    TCustomListBox& FListBox;
};

class TCustomListBox : public TWinControl {
    LANX_CLASS(TCustomListBox)
public:
    explicit TCustomListBox(TComponent* owner);

    TStrings* Items() const { return &FItems; }
    // The selected entry, -1 for none. A value outside the list selects nothing.
    int32_t ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int32_t index);
    int32_t ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int32_t height);
    // Keeps the entries in alphabetical order (ASCII case ignored).
    bool Sorted() const { return FItems.Sorted(); }
    void SetSorted(bool sorted);
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool integral);

    // The user selected entry `index`: sets ItemIndex and raises OnClick.
    void SelectItem(int32_t index);

private:
    friend class TListBoxStrings;
    void ItemsChanged();
    mutable TListBoxStrings FItems;
    int32_t FItemIndex = -1;
    int32_t FItemHeight = 16;
    bool FIntegralHeight = false;
};

class TListBox : public TCustomListBox {
    LANX_CLASS(TListBox)
public:
    using TCustomListBox::TCustomListBox;
};

// ---------------------------------------------------------------------------

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TWinControl {
    LANX_CLASS(TCustomComboBox)
public:
    explicit TCustomComboBox(TComponent* owner);

    TStrings* Items() const { return &FItems; }
    // The selected entry, -1 for none; selecting one sets the text to it.
    int32_t ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int32_t index);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle style);
    bool Sorted() const { return FItems.Sorted(); }
    void SetSorted(bool sorted);
    int32_t DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int32_t count);
    // Raises OnChange when the text changes.
    void SetText(const std::string& text) override;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

private:
    mutable TStringList FItems;
    int32_t FItemIndex = -1;
    TComboBoxStyle FStyle = csDropDown;
    int32_t FDropDownCount = 8;
    TNotifyEvent FOnChange;
};

class TComboBox : public TCustomComboBox {
    LANX_CLASS(TComboBox)
public:
    using TCustomComboBox::TCustomComboBox;
};

// ---------------------------------------------------------------------------

enum TScrollBarKind { sbHorizontal, sbVertical };

class TScrollBar : public TWinControl {
    LANX_CLASS(TScrollBar)
public:
    explicit TScrollBar(TComponent* owner);

    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind kind);
    int32_t Min() const { return FMin; }
    void SetMin(int32_t v) { SetParams(FPosition, v, FMax); }
    int32_t Max() const { return FMax; }
    void SetMax(int32_t v) { SetParams(FPosition, FMin, v); }
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t v) { SetParams(v, FMin, FMax); }
    int32_t SmallChange() const { return FSmallChange; }
    void SetSmallChange(int32_t v) { FSmallChange = v; }
    int32_t LargeChange() const { return FLargeChange; }
    void SetLargeChange(int32_t v) { FLargeChange = v; }
    // Raises EInvalidOperation when max < min (not while the form is read);
    // the position is kept within the range. A new position raises OnChange.
    void SetParams(int32_t position, int32_t min, int32_t max);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

private:
    TScrollBarKind FKind = sbHorizontal;
    int32_t FMin = 0, FMax = 100, FPosition = 0;
    int32_t FSmallChange = 1, FLargeChange = 1;
    TNotifyEvent FOnChange;
};

// ---------------------------------------------------------------------------

class TCustomGroupBox : public TCustomControl {
    LANX_CLASS(TCustomGroupBox)
public:
    using TCustomControl::TCustomControl;
};

class TGroupBox : public TCustomGroupBox {
    LANX_CLASS(TGroupBox)
public:
    using TCustomGroupBox::TCustomGroupBox;
};

}  // namespace lanx
