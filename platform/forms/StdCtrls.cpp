/*
 * Holds the state of the standard controls and turns changes to it into notifications. A typical
 * setter returns early when nothing changes, stores the value, reports it by property name and
 * then raises the user's event, so handlers see the new state. Several controls hold their event
 * back while Reading() is true. Memos, list boxes and combo boxes also own a string list whose
 * changes feed back into the control, which is why guards and index corrections appear there.
 */
#include "StdCtrls.h"

#include <algorithm>

#include "Forms.h"
#include "Publish.h"

namespace lanx {

// The TCustom classes register without publishing properties; each concrete descendant chooses
// which inherited ones to publish.
LANX_REGISTER(TCustomLabel, TGraphicControl, b) {}

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment alignment) { SetProp(FAlignment, alignment, "Alignment"); }

void TCustomLabel::SetAutoSize(bool autoSize) { SetProp(FAutoSize, autoSize, "AutoSize"); }

void TCustomLabel::SetWordWrap(bool wrap) { SetProp(FWordWrap, wrap, "WordWrap"); }

void TCustomLabel::SetTransparent(bool transparent) { SetProp(FTransparent, transparent, "Transparent"); }

// The label does not own this control, so it asks to be told when the control is freed and
// withdraws that request from the previous one. Null is allowed and clears the link.
void TCustomLabel::SetFocusControl(TWinControl* control) {
    if (control == FFocusControl) return;
    if (FFocusControl) RemoveFreeNotification(FFocusControl);
    FFocusControl = control;
    if (control) FreeNotification(control);
}

// Drops the pointer when the linked control goes away; otherwise FocusControl would return a
// dangling pointer.
void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

LANX_REGISTER(TLabel, TCustomLabel, b) {
    publish::Enum(b, "Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment, publish::AlignmentNames());
    publish::Prop(b, "AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize);
    publish::Caption(b);
    publish::Prop(b, "FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
    publish::Font(b);
    publish::Prop(b, "Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent);
    publish::Prop(b, "WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TCustomEdit, TWinControl, b) {}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 121, 25);
    SetColor(clWindow);
    SetTabStop(true);
}

// The comparison keeps OnChange from firing for equal text and ends the recursion when a handler
// assigns the same text again.
void TCustomEdit::SetText(const std::string& text) {
    if (text == Text()) return;
    TWinControl::SetText(text);
    Change();
}

void TCustomEdit::Change() {
    if (FOnChange) FOnChange(this);
}

void TCustomEdit::SetMaxLength(int32_t length) { SetProp(FMaxLength, length, "MaxLength"); }

void TCustomEdit::SetReadOnly(bool readOnly) { SetProp(FReadOnly, readOnly, "ReadOnly"); }

namespace {

// Shared by TEdit and TMemo, whose builders have different types; the member pointers name
// TCustomEdit, where the accessors are declared.
template <class T>
void PublishEdit(TClassBuilder<T>& b) {
    publish::Font(b);
    publish::Prop(b, "MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength);
    publish::Prop(b, "ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly);
    publish::Prop(b, "OnChange", &TCustomEdit::OnChange, &TCustomEdit::SetOnChange);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

}  // namespace

LANX_REGISTER(TEdit, TCustomEdit, b) {
    PublishEdit(b);
    publish::Text(b);
}

LANX_REGISTER(TCustomMemo, TCustomEdit, b) {}

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner) {
    SetBounds(0, 0, 185, 89);
    // An edit made through Lines is copied to the text here. FSyncing stops the echo when SetText
    // itself is filling the lines.
    FLines.SetOnChange([this](TObject*) {
        if (FSyncing) return;
        FSyncing = true;
        try {
            // The qualified call matters: the memo's own SetText would see FSyncing set and return
            // without storing the text.
            TCustomEdit::SetText(FLines.Text());
        } catch (...) {
            // The text change can run a user handler that throws. If the flag stayed set, the memo
            // would ignore later changes.
            FSyncing = false;
            throw;
        }
        FSyncing = false;
    });
}

// Fills the lines first and the text second, so an OnChange handler finds both in agreement.
// Filling the lines triggers their own change handler, which FSyncing silences. A nested call made
// while the flag is set returns without effect.
void TCustomMemo::SetText(const std::string& text) {
    if (FSyncing) return;
    FSyncing = true;
    try {
        FLines.SetText(text);
        TCustomEdit::SetText(text);
    } catch (...) {
        FSyncing = false;
        throw;
    }
    FSyncing = false;
}

void TCustomMemo::SetWordWrap(bool wrap) { SetProp(FWordWrap, wrap, "WordWrap"); }

// The memo publishes its content as Lines, where TEdit publishes Text.
LANX_REGISTER(TMemo, TCustomMemo, b) {
    PublishEdit(b);
    publish::Strings(b, "Lines", &TCustomMemo::Lines);
    publish::Prop(b, "WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TButtonControl, TWinControl, b) {}

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }

LANX_REGISTER(TButton, TButtonControl, b) {
    publish::Caption(b);
    b.Property("Cancel", &TButton::Cancel, &TButton::SetCancel);
    b.Property("Default", &TButton::Default, &TButton::SetDefault);
    publish::Font(b);
    b.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult);
    publish::OnClick(b);
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 89, 33); }

void TButton::SetCancel(bool cancel) { SetProp(FCancel, cancel, "Cancel"); }

void TButton::SetDefault(bool isDefault) { SetProp(FDefault, isDefault, "Default"); }

void TButton::SetModalResult(TModalResult result) { FModalResult = result; }

// The form gets its result before OnClick runs, so a handler can still read or replace it. A
// button without a parent form just raises OnClick.
void TButton::Click() {
    if (FModalResult != mrNone)
        if (TForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TCustomCheckBox, TButtonControl, b) {}

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 97, 17); }

// ShowState stores and reports the state before Click, so the handler reads the new one. Loading a
// form sets the state without a click.
void TCustomCheckBox::SetState(TCheckBoxState state) {
    if (state == FState) return;
    ShowState(state);
    if (!Reading()) Click();
}

void TCustomCheckBox::SetAllowGrayed(bool allow) { FAllowGrayed = allow; }

void TCustomCheckBox::SetAlignment(TAlignment alignment) { SetProp(FAlignment, alignment, "Alignment"); }

// With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it, unchecked and
// checked alternate. A box that is already grayed goes to checked in either case.
void TCustomCheckBox::Toggle() {
    switch (FState) {
        case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
        case cbGrayed: SetState(cbChecked); break;
        case cbChecked: SetState(cbUnchecked); break;
    }
}

namespace {

// Listed in the order of TCheckBoxState; keep both in step when a state is added.
const std::vector<std::string> CheckBoxStateNames{"cbUnchecked", "cbChecked", "cbGrayed"};

}  // namespace

LANX_REGISTER(TCheckBox, TCustomCheckBox, b) {
    publish::Enum(b, "Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment,
                  publish::AlignmentNames());
    publish::Prop(b, "AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed);
    publish::Caption(b);
    publish::Prop(b, "Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked);
    publish::Font(b);
    publish::Enum(b, "State", &TCustomCheckBox::State, &TCustomCheckBox::SetState, CheckBoxStateNames);
    publish::OnClick(b);
}

LANX_REGISTER(TRadioButton, TButtonControl, b) {
    b.Enum("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, publish::AlignmentNames());
    publish::Caption(b);
    b.Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked);
    publish::Font(b);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 113, 17); }

// Clearing a button returns before the loop, so the nested SetChecked(false) calls neither recurse
// further nor raise OnClick. Just the direct children of the same parent form a group. During
// reading the siblings are still cleared, but no click is raised.
void TRadioButton::SetChecked(bool checked) {
    if (checked == FChecked) return;
    FChecked = checked;
    Changed("Checked");
    if (!checked) return;
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other != this)
                other->SetChecked(false);
    if (!Reading()) Click();
}

void TRadioButton::SetAlignment(TAlignment alignment) { SetProp(FAlignment, alignment, "Alignment"); }

// ---------------------------------------------------------------------------

LANX_REGISTER(TListBoxStrings, TStringList, b) {}

// The base call goes first because SetItemIndex checks against the new count. With entry 2
// selected, inserting at 1 or 2 moves the selection to 3, while inserting at 3 leaves it.
void TListBoxStrings::Insert(int index, const std::string& s) {
    TStringList::Insert(index, s);
    if (FListBox.FItemIndex >= index) FListBox.SetItemIndex(FListBox.FItemIndex + 1);
}

// In a sorted list the new entry may land at or before the selection, so the returned index
// decides whether to shift it. An entry appended at the end changes nothing.
int TListBoxStrings::Add(const std::string& s) {
    const int index = TStringList::Add(s);
    if (FListBox.FItemIndex >= index) FListBox.SetItemIndex(FListBox.FItemIndex + 1);
    return index;
}

// With entry 3 selected, deleting 1 moves the selection to 2, deleting 3 removes it, and deleting
// 5 leaves it.
void TListBoxStrings::Delete(int index) {
    TStringList::Delete(index);
    if (FListBox.FItemIndex == index) FListBox.SetItemIndex(-1);
    else if (FListBox.FItemIndex > index) FListBox.SetItemIndex(FListBox.FItemIndex - 1);
}

void TListBoxStrings::Clear() {
    TStringList::Clear();
    FListBox.SetItemIndex(-1);
}

// While an update is open the list box is not told, so a batch of changes does not notify it for
// each entry.
void TListBoxStrings::Changed() {
    TStringList::Changed();
    if (UpdateCount() == 0) FListBox.ItemsChanged();
}

LANX_REGISTER(TCustomListBox, TWinControl, b) {}

// The item list keeps a reference to this box, so it can correct the private FItemIndex; the list
// is a member and does not outlive the box.
TCustomListBox::TCustomListBox(TComponent* owner) : TWinControl(owner), FItems(*this) {
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
}

// An index outside the list becomes -1 and is not clamped to the nearest entry: with three
// entries, 3 selects nothing. The change is reported, but OnClick is left to SelectItem.
void TCustomListBox::SetItemIndex(int32_t index) {
    if (index < -1 || index >= FItems.Count()) index = -1;
    if (index == FItemIndex) return;
    FItemIndex = index;
    Changed("ItemIndex");
}

void TCustomListBox::SetItemHeight(int32_t height) { SetProp(FItemHeight, height, "ItemHeight"); }

void TCustomListBox::SetSorted(bool sorted) {
    if (sorted == FItems.Sorted()) return;
    // Sorting moves entries, so the selected text is remembered before the indexes lose their
    // meaning. Selecting 0 in C, A, B ends at index 2.
    const std::string selected = FItemIndex >= 0 ? FItems.Strings(FItemIndex) : std::string();
    const bool hadSelection = FItemIndex >= 0;
    FItems.SetSorted(sorted);
    if (hadSelection && sorted) {
        // The selected entry keeps its selection at its new place.
        int32_t at = -1;
        // Takes the first match, so among equal entries the selection lands on the first one.
        for (int i = 0; i < FItems.Count() && at < 0; ++i)
            if (FItems.Strings(i) == selected) at = i;
        // Reset directly so that SetItemIndex sees a difference and reports the index even when
        // the entry kept its old place.
        FItemIndex = -1;
        SetItemIndex(at);
    }
    Changed("Sorted");
}

void TCustomListBox::SetIntegralHeight(bool integral) { FIntegralHeight = integral; }

// Click follows even when the index was already selected, so choosing the same entry again still
// raises OnClick.
void TCustomListBox::SelectItem(int32_t index) {
    SetItemIndex(index);
    Click();
}

// Every change of the count passes the item list's overrides, which keep the
// selection in step; here the peer learns of the change.
void TCustomListBox::ItemsChanged() { Changed("Items"); }

LANX_REGISTER(TListBox, TCustomListBox, b) {
    publish::Font(b);
    publish::Prop(b, "IntegralHeight", &TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight);
    publish::Prop(b, "ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight);
    publish::Strings(b, "Items", &TCustomListBox::Items);
    publish::Prop(b, "Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TCustomComboBox, TWinControl, b) {}

TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 145, 25);
    SetColor(clWindow);
    SetTabStop(true);
    // Unlike the list box, the selection does not follow its entry; it is dropped once the index
    // lies past the end. With index 2 and three entries, removing one leaves a count of 2 and
    // gives -1. The text stays as it is.
    FItems.SetOnChange([this](TObject*) {
        if (FItemIndex >= FItems.Count()) FItemIndex = -1;
        Changed("Items");
    });
}

// The index is stored before the text is set, so an OnChange handler sees the new selection.
// Selecting nothing keeps the current text.
void TCustomComboBox::SetItemIndex(int32_t index) {
    if (index < -1 || index >= FItems.Count()) index = -1;
    if (index == FItemIndex) return;
    FItemIndex = index;
    Changed("ItemIndex");
    if (index >= 0) SetText(FItems.Strings(index));
}

void TCustomComboBox::SetStyle(TComboBoxStyle style) { SetProp(FStyle, style, "Style"); }

// The selection is dropped before the entries move, since the old index could then name another
// entry. The text is kept, and the selection is not looked up again as the list box does.
void TCustomComboBox::SetSorted(bool sorted) {
    if (sorted == FItems.Sorted()) return;
    FItemIndex = -1;
    FItems.SetSorted(sorted);
    Changed("Sorted");
}

void TCustomComboBox::SetDropDownCount(int32_t count) { FDropDownCount = count; }

// Setting the text does not search the items, so ItemIndex keeps its value even if the text no
// longer matches that entry.
void TCustomComboBox::SetText(const std::string& text) {
    if (text == Text()) return;
    TWinControl::SetText(text);
    if (FOnChange) FOnChange(this);
}

LANX_REGISTER(TComboBox, TCustomComboBox, b) {
    publish::Prop(b, "DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount);
    publish::Font(b);
    publish::Strings(b, "Items", &TCustomComboBox::Items);
    publish::Prop(b, "ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex);
    publish::Prop(b, "Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted);
    publish::Enum(b, "Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle,
                  {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
    publish::Text(b);
    publish::Prop(b, "OnChange", &TCustomComboBox::OnChange, &TCustomComboBox::SetOnChange);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TScrollBar, TWinControl, b) {
    b.Enum("Kind", &TScrollBar::Kind, &TScrollBar::SetKind, {"sbHorizontal", "sbVertical"});
    b.Property("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange);
    b.Property("Max", &TScrollBar::Max, &TScrollBar::SetMax);
    b.Property("Min", &TScrollBar::Min, &TScrollBar::SetMin);
    b.Property("Position", &TScrollBar::Position, &TScrollBar::SetPosition);
    b.Property("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange);
    b.Property("OnChange", &TScrollBar::OnChange, &TScrollBar::SetOnChange);
}

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 121, 17);
    SetTabStop(true);
}

// Turning the bar swaps width and height around the same top left corner: 121 by 17 becomes 17 by
// 121. During reading the bounds are left alone, so a size that was read is not swapped.
void TScrollBar::SetKind(TScrollBarKind kind) {
    if (kind == FKind) return;
    FKind = kind;
    if (!Reading()) SetBounds(Left(), Top(), Height(), Width());
    Changed("Kind");
}

// Min, Max and Position all pass through here, so lowering Max to 50 with the position at 80 moves
// it to 50 and raises OnChange. During reading a reversed range is accepted without clamping,
// because the limits arrive one at a time.
void TScrollBar::SetParams(int32_t position, int32_t min, int32_t max) {
    if (max < min) {
        // Thrown before any field is written, so a rejected range leaves the old one intact.
        if (!Reading()) throw EInvalidOperation("Eigenschaftswert der Bildlaufleiste außerhalb des zulässigen Bereichs");
    } else {
        position = std::clamp(position, min, max);
    }
    // Compared before the fields are overwritten. The event waits until all three are stored, so a
    // handler sees a consistent range and position.
    const bool moved = position != FPosition;
    FMin = min;
    FMax = max;
    FPosition = position;
    Changed("Position");
    if (moved && FOnChange && !Reading()) FOnChange(this);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TCustomGroupBox, TCustomControl, b) {}

// Adds no behaviour; it makes the inherited caption, font and click events available by name.
LANX_REGISTER(TGroupBox, TCustomGroupBox, b) {
    publish::Caption(b);
    publish::Font(b);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

}  // namespace lanx
